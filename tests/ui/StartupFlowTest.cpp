// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/PanelGame.h"
#include "ui/GuideMask.h"
#include "ui/PanelEnd.h"
#include "ui/PanelGuide.h"
#include "ui/PanelLoading.h"
#include "ui/PanelMain.h"
#include "ui/PanelNewLevel.h"
#include "ui/PanelPause.h"

// The shipped main scene from its first frame: every panel from its template, the real level
// table and configuration.
class StartupFlowTest : public ShellFixture {
  protected:
    // The stage must be stored before the scene loads: 0 plays a first run with its spotlight and
    // how-to sheet, 2 a returning player without the spotlight. The wait carries the test past the
    // loading panel.
    void start(int guideStage) {
        store().SetInt("guideUn", guideStage);
        loadMainScene();
        ASSERT_TRUE(until([] { return shown(PanelMain::Instance()); }, 2)) << "the main menu";
        step(2);
    }
    // Works only from the main menu, and returns once the intro has let play begin.
    void startLevel() {
        click(PanelMain::Instance()->BtnStart->gameObject());
        ASSERT_TRUE(until([this] { return gm->canPlay; }, 3)) << "the level intro ends";
    }
    PanelGame* game() const { return PanelGame::Instance(); }
    GameObject* spotlight() const { return util->guideMask->gameObject(); }
};

// Loads the scene directly, because start() would wait until the loading panel is gone. The error
// count at the end covers the whole way from the first frame to the menu.
TEST_F(StartupFlowTest, TheSceneStartsWithLoadingAndMusicThenTheMenu) {
    loadMainScene();
    step();
    EXPECT_TRUE(shown(PanelLoading::Instance()));
    EXPECT_FALSE(shown(PanelMain::Instance()));
    ASSERT_TRUE(gm->bgm);
    EXPECT_TRUE(gm->bgm->playing());
    EXPECT_TRUE(until([] { return shown(PanelMain::Instance()); }, 1));
    EXPECT_FALSE(shown(PanelLoading::Instance()));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(StartupFlowTest, StartHidesTheFirstRunSpotlightBeforeTheLevelBegins) {
    start(0);
    ASSERT_TRUE(spotlight()->activeSelf());
    ASSERT_FALSE(gm->canPlay);
    // Clicks the button itself where startLevel() would wait for the intro to end, since the
    // checks below need the state right after the press.
    click(PanelMain::Instance()->BtnStart->gameObject());
    EXPECT_FALSE(spotlight()->activeSelf());
    EXPECT_FALSE(util->GetCurGuide());
    EXPECT_TRUE(util->HasShowGuideMask("start"));
    EXPECT_FALSE(shown(PanelMain::Instance()));
    ASSERT_TRUE(shown(game()));
    ASSERT_TRUE(game()->curLvData);
    EXPECT_EQ(game()->curLvData->Level(), 1);
    EXPECT_TRUE(shown(PanelNewLevel::Instance())) << "the level intro holds play for its 1.5 s";
    // Two seconds leave room for the 1.5 s intro.
    EXPECT_TRUE(until([this] { return gm->canPlay; }, 2)) << "and then play is open";
    EXPECT_FALSE(spotlight()->activeSelf());
}

// The sheet is part of the first run, so the stage has to be 0. It opens by itself once the level
// is in play, and closing it must leave the level on screen.
TEST_F(StartupFlowTest, TheHowToPlaySheetFollowsTheFirstLevelAndCloses) {
    start(0);
    startLevel();
    ASSERT_TRUE(until([] { return shown(PanelGuide::Instance()); }, 2));
    click(PanelGuide::Instance()->close->gameObject());
    EXPECT_FALSE(shown(PanelGuide::Instance()));
    EXPECT_TRUE(shown(game()));
}

TEST_F(StartupFlowTest, RestartSetsTheLevelUpAgainFromItsStart) {
    start(2);
    startLevel();
    // Only the running score is raised, 500 above the banked one. Without that gap the equality
    // after the restart would hold even if nothing had been reset: from a banked 0 the running
    // score reads 500 here and must be 0 again below.
    PlayerData::I().SetScoreTemp(PlayerData::I().Score() + 500);  // as if clusters had scored
    click(game()->mBtnPause->gameObject());
    ASSERT_TRUE(shown(PanelPause::Instance()));
    EXPECT_TRUE(gm->canPlay) << "pausing blocks nothing";
    click(PanelPause::Instance()->btnRestart->gameObject());
    EXPECT_FALSE(shown(PanelPause::Instance()));
    EXPECT_EQ(PlayerData::I().ScoreTemp(), PlayerData::I().Score()) << "back to the banked score";
    EXPECT_TRUE(shown(PanelNewLevel::Instance())) << "the level begins again with its intro";
    // A full count shows that the board was filled again.
    EXPECT_EQ(game()->mLeftBalls.size(), static_cast<size_t>(GameManager::BallsCount));
}

TEST_F(StartupFlowTest, MainMenuLeavesTheBoardAndStartSetsItUpAnew) {
    start(2);
    startLevel();
    // The root object and the ball count are kept for comparison: the same root after leaving
    // means an untouched board, another root after Start means a rebuilt one.
    GameObject* board = game()->ballsRoot();
    size_t balls = game()->mLeftBalls.size();
    click(game()->mBtnPause->gameObject());
    click(PanelPause::Instance()->btnMain->gameObject());
    EXPECT_FALSE(shown(PanelPause::Instance()));
    EXPECT_TRUE(shown(PanelMain::Instance()));
    EXPECT_FALSE(shown(game()));
    EXPECT_EQ(game()->ballsRoot(), board) << "the board is left as it was";
    EXPECT_EQ(game()->mLeftBalls.size(), balls);
    startLevel();
    EXPECT_NE(game()->ballsRoot(), board) << "start sets the level up anew";
}

// OnEscapeKey returns whether it acted on the key. From the menu it must refuse without even
// creating the pause panel; in a level one press opens the panel and the next closes it.
TEST_F(StartupFlowTest, EscapeTogglesThePauseMenuOnlyOverALevelInPlay) {
    start(2);
    EXPECT_FALSE(PanelPause::OnEscapeKey()) << "not from the main menu";
    EXPECT_FALSE(PanelPause::Instance());
    startLevel();
    EXPECT_TRUE(PanelPause::OnEscapeKey());
    EXPECT_TRUE(shown(PanelPause::Instance()));
    EXPECT_TRUE(PanelPause::OnEscapeKey());
    EXPECT_FALSE(shown(PanelPause::Instance()));
    // The level is still there behind the result panel, so being in a level is not enough for the
    // key to act.
    PanelEnd::Show();
    EXPECT_FALSE(PanelPause::OnEscapeKey()) << "a result panel's buttons are the way on";
    EXPECT_FALSE(shown(PanelPause::Instance()));
}

TEST_F(StartupFlowTest, TheHowToSheetSaysWhichSizesEarnEachBadge) {
    start(0);
    startLevel();
    ASSERT_TRUE(until([] { return shown(PanelGuide::Instance()); }, 3));
    int seen = 0;
    for (auto& tier : gm->mBallsEffects) {
        // Tiers without a badge have no row on the sheet to compare.
        if (!tier || tier->effectUI.empty()) continue;
        // The badge's name is also the name of its row, and the row's text comes from the tier's
        // hit count: a count of 5 has to read "5+ balls".
        GameObject* size =
            PanelGuide::Instance()->gameObject()->Find("card/" + tier->effectUI + "/size");
        ASSERT_TRUE(size) << tier->effectUI;
        EXPECT_EQ(size->GetComponent<Text>()->text, std::to_string(tier->countHit) + "+ balls");
        ++seen;
    }
    // Guards against a loop that skipped its tiers and so checked nothing.
    EXPECT_EQ(seen, 3) << "good, great and excellent";
}

TEST_F(StartupFlowTest, TheScoreBarsLevelLabelIsTranslated) {
    // Replaces the English that SetUp pinned, and has to come before the scene loads.
    store().SetString("lang", "malay");
    start(2);
    startLevel();
    EXPECT_EQ(game()->mLevelText->text, "Thp.1");
}
