// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "services/Sound.h"
#include "ui/PanelMain.h"
#include "ui/PanelPause.h"

// Checks that the pause panel is only a layer over the game: showing and closing it leaves canPlay
// and the running clock alone, and its switches act without closing it. Each test begins with the
// panel already open for one frame and the sound record emptied, so the sounds read later come
// from the test's own presses.
class PanelPauseTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        store().SetInt("guideUn", 2);
        buildScene();
        PanelPause::Show();
        step();
        sounds();
    }
    PanelPause* pause() const { return PanelPause::Instance(); }
};

TEST_F(PanelPauseTest, ShowingItChangesNoGameState) {
    gm->canPlay = true;
    // The setup has already shown the panel, so it is hidden first to make the next Show a real
    // opening with canPlay true.
    PanelPause::Hide();
    double t = world().time();
    PanelPause::Show();
    step(10);
    EXPECT_TRUE(gm->canPlay);
    EXPECT_GT(world().time(), t) << "time goes on under the pause panel";
}

// The two buttons that only close the panel, side by side.
class PauseCloseButtons : public PanelPauseTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(PauseCloseButtons, TapThenHideAndNothingElse) {
    gm->canPlay = true;
    // A pointer to member lets one test body press either button. The parameter is wrapped in
    // std::string because comparing two const char* would compare addresses, not text.
    Ref<Button> PanelPause::*field =
        std::string(GetParam()) == "btnContinue" ? &PanelPause::btnContinue : &PanelPause::btnClose;
    click((pause()->*field)->gameObject());
    EXPECT_FALSE(shown(pause()));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"tap"}));
    EXPECT_TRUE(gm->canPlay);
    EXPECT_FALSE(PanelMain::Instance()) << "no other panel appears";
}
INSTANTIATE_TEST_SUITE_P(Buttons, PauseCloseButtons, ::testing::Values("btnContinue", "btnClose"));

TEST_F(PanelPauseTest, SwitchesWorkHereAsOnTheSettingsPanel) {
    gm->bgm = AudioManager::Main()->PlayNewSound("bgm", true, false, nullptr);
    sounds();
    click(pause()->btnMusic->gameObject());
    EXPECT_FALSE(gm->bgm->playing());
    EXPECT_TRUE(pause()->btnMusic->gameObject()->Find("off")->activeSelf());
    click(pause()->btnShake->gameObject());
    EXPECT_EQ(PlayerData::I().VibrateOn(), 0);
    EXPECT_TRUE(pause()->btnShake->gameObject()->Find("off")->activeSelf());
    EXPECT_TRUE(shown(pause())) << "switches leave the panel open";
}

TEST_F(PanelPauseTest, EscapeClosesTheOpenPauseMenu) {
    EXPECT_TRUE(PanelPause::OnEscapeKey());
    EXPECT_FALSE(shown(pause()));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"tap"}));
    // The result tells whether the key was used: true when it closed the panel, false now that the
    // panel is already hidden.
    EXPECT_FALSE(PanelPause::OnEscapeKey()) << "no level in play: Escape does nothing";
    EXPECT_FALSE(shown(pause()));
}

TEST_F(PanelPauseTest, ASwitchWithoutItsIconsIsReportedAsATemplateError) {
    PanelPause::Hide();
    // Removed at once and while the panel is hidden, so the next Show is the one that looks for
    // the icon and logs the error.
    world().DestroyImmediate(pause()->btnShake->gameObject()->Find("off"));
    PanelPause::Show();
    EXPECT_TRUE(log.contains(LogLevel::Error, "has no child 'off'"));
}
