// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ShellFixture.h"
#include "platform/ui/Image.h"
#include "services/Sound.h"
#include "ui/PanelLoading.h"
#include "ui/PanelMain.h"
#include "ui/StartupFlow.h"

// The start-up flow on the shipped templates: loading screen, network check, main menu, music.
class PanelLoadingTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        store().SetInt("guideUn", 2);  // a returning player: no spotlight in the way
        buildScene();
    }
    void setOnline(bool on) {
        Device::SetReachabilityOverride(on ? NetworkReachability::ReachableViaLocalAreaNetwork
                                           : NetworkReachability::NotReachable);
    }
    PanelLoading* loading() const { return PanelLoading::Instance(); }
    bool mainShown() const { return shown(PanelMain::Instance()); }
    bool modalShown() const {
        return util->modalObject() && util->modalObject()->activeInHierarchy();
    }
    // The bar's fill on every frame the loading screen stands, from now until the main menu
    // shows (at most two seconds); `frames` counts the frames run.
    std::vector<float> barUntilMain(const Image& bar, int& frames) {
        std::vector<float> values{bar.fillAmount};
        frames = 0;
        while (!mainShown() && frames < 120) {
            step();
            ++frames;
            if (!mainShown()) values.push_back(bar.fillAmount);
        }
        return values;
    }
    // Frames until the main menu shows, at most `limit` seconds.
    int framesUntilMain(double limit) {
        int frames = 0;
        while (!mainShown() && frames < limit * 60) {
            step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(PanelLoadingTest, OnlineTheMenuFollowsTheBarsTwentyFirstStepExactlyOnce) {
    StartupFlow::Run();
    ASSERT_TRUE(shown(loading()));
    EXPECT_TRUE(loading()->networkDone()) << "checked before the bar's first frame";
    Image* bar = loading()->resSlider.get();
    ASSERT_TRUE(bar);
    int frames = 0;
    std::vector<float> shownValues = barUntilMain(*bar, frames);
    EXPECT_EQ(frames, 21);
    EXPECT_FALSE(shown(loading()));
    EXPECT_TRUE(loading()->done());
    ASSERT_GE(shownValues.size(), 20u);
    EXPECT_FLOAT_EQ(shownValues.front(), 0.0f);
    EXPECT_NEAR(*std::max_element(shownValues.begin(), shownValues.end()), 0.95f, 1e-5)
        << "never exactly 1";
    // Once done, never again: hiding the menu is not undone by the loading panel.
    PanelMain::Hide();
    step(30);
    EXPECT_FALSE(mainShown());
}

// The web page's own bar stood at 85 % when the game took over: the game's bar goes on from
// there, a little further on every step, and is full on its last one; the menu still follows
// the twenty-first step.
TEST_F(PanelLoadingTest, ACarriedOnBarStartsWhereTheHostsStoppedAndEndsFull) {
    PanelLoading::ContinueBarFrom(0.85f);
    StartupFlow::Run();
    Image* bar = loading()->resSlider.get();
    ASSERT_TRUE(bar);
    int frames = 0;
    std::vector<float> shownValues = barUntilMain(*bar, frames);
    EXPECT_EQ(frames, 21);
    // Twenty steps, then the frame of the twenty-first that hands over to the menu.
    ASSERT_EQ(shownValues.size(), 21u);
    EXPECT_FLOAT_EQ(shownValues.front(), 0.85f);
    EXPECT_FLOAT_EQ(shownValues[19], 1.0f);
    EXPECT_FLOAT_EQ(shownValues[20], 1.0f);
    EXPECT_TRUE(std::adjacent_find(shownValues.begin(), shownValues.begin() + 20,
                                   std::greater_equal<float>()) == shownValues.begin() + 20)
        << "every step moves the bar forward";
}

// Offline, the carried-on bar stands full under the no-network dialog until the network is
// back; a value past the end from the host is held to the bar.
TEST_F(PanelLoadingTest, ACarriedOnBarWaitsFullForTheNetwork) {
    setOnline(false);
    PanelLoading::ContinueBarFrom(1.7f);
    StartupFlow::Run();
    Image* bar = loading()->resSlider.get();
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    step(60 * 6);
    EXPECT_TRUE(modalShown());
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_FALSE(mainShown());
    setOnline(true);
    click(util->modalObject()->Find("btnConfirm"));
    step();
    EXPECT_TRUE(mainShown());
}

TEST_F(PanelLoadingTest, TheFlowHidesTheLevelPanelShowsLoadingAndStartsTheMusic) {
    StartupFlow::Run();
    EXPECT_TRUE(shown(loading()));
    EXPECT_EQ(loading()->gameObject()->parent(), panelsRoot);
    ASSERT_TRUE(gm->bgm);
    EXPECT_EQ(gm->bgm->name, "bgm");
    EXPECT_TRUE(gm->bgm->loop);
    EXPECT_TRUE(gm->bgm->playing());
    auto started = sounds();
    EXPECT_NE(std::find(started.begin(), started.end(), "bgm"), started.end());
}

TEST_F(PanelLoadingTest, WithTheMusicOffThereIsNoMusicHandle) {
    store().SetInt("musicOnUn", 0);
    // Drops the player data already loaded, so that the music setting just stored is read again.
    PlayerData::ResetForTests();
    StartupFlow::Run();
    EXPECT_FALSE(gm->bgm);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(PanelLoadingTest, OfflineForTwoAndAHalfSecondsPassesQuietlyOnTheFourthCheck) {
    setOnline(false);
    StartupFlow::Run();
    seconds(2.5);
    EXPECT_FALSE(loading()->networkDone());
    // The next check is due at 3 s. Going online at 2.5 s makes that one pass, so the count stays
    // at 3 and the menu comes at about 3.0 s.
    EXPECT_EQ(loading()->retries(), 3) << "checks at 0, 1 and 2 s failed";
    EXPECT_NEAR(loading()->resSlider->fillAmount, 0.95f, 1e-5) << "the bar waits at its last step";
    setOnline(true);
    int frames = framesUntilMain(2);
    EXPECT_TRUE(mainShown());
    EXPECT_NEAR(world().time(), 3.0, 0.05) << "after " << frames << " more frames";
    EXPECT_FALSE(modalShown());
    EXPECT_EQ(loading()->retries(), 3);
}

TEST_F(PanelLoadingTest, OfflineThroughoutAsksAfterFiveChecksAndEachConfirmChecksOnce) {
    setOnline(false);
    StartupFlow::Run();
    seconds(3.9);
    EXPECT_FALSE(modalShown()) << "four quiet retries first";
    // Brings the clock to about 4.1 s, just past the fifth check: the first is made at 0 s and the
    // four retries at 1, 2, 3 and 4 s.
    seconds(0.2);
    ASSERT_TRUE(modalShown()) << "the fifth failing check, about 4 s in, asks the player";
    EXPECT_EQ(loading()->retries(), 4);
    GameObject* m = util->modalObject();
    EXPECT_EQ(m->Find("desc")->GetComponent<Text>()->text, i18n::t("5"));
    EXPECT_EQ(i18n::t("5"), "No network connection. Please check your connection and try again.");
    EXPECT_FALSE(m->Find("buttonClose")->activeSelf()) << "confirm is the only way on";
    seconds(5);
    EXPECT_EQ(loading()->retries(), 4) << "no timed retries once the dialog is up";
    EXPECT_FALSE(mainShown());

    // A confirm checks at once and is not counted as a retry. The same modal object is used when
    // the dialog returns, so m stays good for the second click.
    click(m->Find("btnConfirm"));
    EXPECT_TRUE(modalShown()) << "still offline: the dialog is back at once";
    EXPECT_EQ(loading()->retries(), 4);
    seconds(3);
    EXPECT_FALSE(mainShown());

    setOnline(true);
    click(m->Find("btnConfirm"));
    EXPECT_FALSE(modalShown());
    // The bar has long been waiting at its last step, so a single frame after the successful check
    // is enough to bring up the menu.
    step();
    EXPECT_TRUE(mainShown());
    EXPECT_FALSE(shown(loading()));
}

TEST_F(PanelLoadingTest, ARetryStillComesWhileTheLoadingPanelIsHidden) {
    setOnline(false);
    StartupFlow::Run();
    step();
    // The first check has already failed and its retry is pending. Hiding the panel must not
    // cancel it, or loading would stay stuck.
    PanelLoading::Hide();
    setOnline(true);
    seconds(1.1);
    EXPECT_TRUE(loading()->networkDone()) << "the retry runs on the utility component";
}

TEST_F(PanelLoadingTest, ACompletionActionOfNoneStillEndsLoading) {
    PanelLoading::Show();
    // Loading is started directly here, without the flow. The panel stays up because hiding it and
    // showing the menu belong to the completion action, which is empty.
    loading()->StartLoading(nullptr);
    step(25);
    EXPECT_TRUE(loading()->done());
    EXPECT_TRUE(shown(loading()));
    EXPECT_FALSE(mainShown());
}
