// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <tuple>

#include "ShellFixture.h"
#include "localisation/i18n.h"
#include "platform/ui/Image.h"
#include "ui/EventPermeate.h"
#include "ui/GuideMask.h"
#include "ui/PanelMain.h"
#include "ui/PanelSet.h"

// Drives the main menu in a built scene and checks the first-run spotlight, the settings button,
// the level labels and the button layout. The guide stage decides what the menu does: at stage 0
// its first frames raise the spotlight over the start button and move the stage on to 1, while
// stages 1 and 2 are left alone. Order matters, since the stage goes into the store before the
// scene is built, and frames must pass before the results are read.
class PanelMainTest : public ShellFixture {
  protected:
    void showMenu(int guideStage) {
        store().SetInt("guideUn", guideStage);
        buildScene();
        // Starts out true so that the spotlight's effect can be seen: stage 0 must turn it false,
        // and stages 1 and 2 must leave it true.
        gm->canPlay = true;
        PanelMain::Show();
        step();  // the menu's first frame
    }
    PanelMain* menu() const { return PanelMain::Instance(); }
    GameObject* spotlight() const { return util->guideMask->gameObject(); }
};

TEST_F(PanelMainTest, TheFirstRunPointsTheSpotlightAtStart) {
    showMenu(0);
    EXPECT_TRUE(util->HasShowGuideMask("start"));
    ASSERT_TRUE(util->GetCurGuide());
    EXPECT_EQ(*util->GetCurGuide(), "start");
    EXPECT_FALSE(gm->canPlay);
    EXPECT_EQ(PlayerData::I().Guide(), 1);
    EXPECT_EQ(store().GetInt("guideUn", -1), 1) << "stored at once";
    step();
    EXPECT_TRUE(spotlight()->activeSelf());
    EXPECT_EQ(util->guideMask->target.get()->gameObject(), menu()->BtnStart->gameObject());
    EXPECT_EQ(spotlight()->GetComponent<EventPermeate>()->target.get(),
              menu()->BtnStart->gameObject());
    // The opening closes on the start button's enclosing circle.
    Vec2 size = menu()->BtnStart->gameObject()->sizeDelta();
    // Three seconds let the circle finish closing. The expected radius is half the button's
    // diagonal: a 300 by 400 button would give 0.5 * 500 = 250.
    seconds(3);
    EXPECT_NEAR(util->guideMask->currentRadius(), 0.5f * size.length(), 0.5f);
}

TEST_F(PanelMainTest, WhileTheSpotlightIsUpSettingsCannotBePressed) {
    showMenu(0);
    step();
    click(menu()->BtnSet->gameObject());
    EXPECT_FALSE(PanelSet::Instance()) << "only the start button answers";
}

class LaterRuns : public PanelMainTest, public ::testing::WithParamInterface<int> {};

TEST_P(LaterRuns, ShowNoSpotlight) {
    showMenu(GetParam());
    // At stage 0 the spotlight is up after two frames, so five are enough to catch one that
    // appears here by mistake.
    step(5);
    EXPECT_FALSE(util->HasShowGuideMask("start"));
    EXPECT_FALSE(util->GetCurGuide());
    EXPECT_FALSE(spotlight()->activeSelf());
    EXPECT_TRUE(gm->canPlay);
    EXPECT_EQ(PlayerData::I().Guide(), GetParam()) << "the stage is left as it is";
}
INSTANTIATE_TEST_SUITE_P(Stages, LaterRuns, ::testing::Values(1, 2));

TEST_F(PanelMainTest, ShownAgainTheMenuDoesNotRepeatTheTutorial) {
    showMenu(0);
    step();  // the spotlight is up
    // Put away by hand, so that a mask found active at the end can only come from the second
    // showing.
    util->HideGuideMask();
    PanelMain::Hide();
    PlayerData::I().SetGuide(0);  // even a reset stage: the check runs once per instance
    PanelMain::Show();
    step(3);
    EXPECT_FALSE(spotlight()->activeSelf());
}

TEST_F(PanelMainTest, SettingsOpenAboveTheMenu) {
    showMenu(2);
    click(menu()->BtnSet->gameObject());
    ASSERT_TRUE(PanelSet::Instance());
    EXPECT_TRUE(shown(PanelSet::Instance()));
    EXPECT_TRUE(shown(menu())) << "the menu stays underneath";
    EXPECT_GT(PanelSet::Instance()->gameObject()->GetSiblingIndex(),
              menu()->gameObject()->GetSiblingIndex());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"tap"}));
}

// The menu's level numbers, both modes: the stored index plus one, and the last index shows the
// largest number (the level panel's for it), never a wrapped, negative one.
TEST_F(PanelMainTest, LevelLabelsShowTheNumberThePlayerWillPlay) {
    // INT_MAX - 1 plus one is exactly 2147483647. For INT_MAX the sum would overflow, so both
    // cases expect the same label.
    struct Case {
        int stored;
        const char* shown;
    } cases[] = {{0, "1"}, {41, "42"}, {INT_MAX - 1, "2147483647"}, {INT_MAX, "2147483647"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().SetInt("currLevelUn", c.stored);
        store().SetInt("tumbleLevelUn", c.stored);
        // Comes after the two writes, so that the player data is read afresh and does not keep the
        // previous case's levels.
        PlayerData::ResetForTests();
        if (!menu()) showMenu(2);
        // From the second case on the menu already exists, and hiding and showing it is what makes
        // it fill in its labels again.
        PanelMain::Hide();
        PanelMain::Show();
        step();
        EXPECT_EQ(menu()->startLevel->text, i18n::t("level_n", c.shown));
        EXPECT_EQ(menu()->tumbleLevel->text, i18n::t("level_n", c.shown));
    }
}

// Without a Quit button (phones and browsers) the menu's buttons sit where the desktop's whole
// group sits, centred on the same line, not over an empty row where Quit would be.
TEST_F(PanelMainTest, WithoutQuitTheButtonsCloseTheGapItLeaves) {
    auto group = [&](RuntimePlatform platform) {
        Device::SetPlatformOverride(platform);
        restartWorld();
        resetClassState();
        // Set a second time so that the menu is built for this platform whatever the two resets do
        // to the override.
        Device::SetPlatformOverride(platform);
        AudioSystem::InitHeadless(world());
        showMenu(2);
        float top = -1e9f, bottom = 1e9f;
        int shown = 0;
        // Passing false skips inactive buttons, so a hidden Quit is neither counted nor allowed to
        // stretch the span from top to bottom.
        for (Button* b : menu()->gameObject()->GetComponentsInChildren<Button>(false)) {
            Vec3 c[4];
            b->gameObject()->GetWorldCorners(c);
            top = std::max(top, c[2].y);
            bottom = std::min(bottom, c[0].y);
            ++shown;
        }
        return std::tuple{top, bottom, shown};
    };
    auto [dTop, dBottom, dShown] = group(RuntimePlatform::LinuxPlayer);
    auto [wTop, wBottom, wShown] = group(RuntimePlatform::WebGLPlayer);
    Device::SetPlatformOverride(std::nullopt);
    EXPECT_EQ(dShown, 5);
    EXPECT_EQ(wShown, 4) << "no Quit in a browser";
    EXPECT_NEAR((wTop + wBottom) / 2, (dTop + dBottom) / 2, 1e-3f) << "the same centre line";
    EXPECT_LT(wTop, dTop) << "the rows moved down into the gap";
    EXPECT_GT(wBottom, dBottom);
}
