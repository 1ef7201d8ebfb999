// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "game/PanelGame.h"
#include "localisation/i18n.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ResourceGroups.h"
#include "platform/ui/Text.h"
#include "player/PlayerData.h"
#include "services/Sound.h"
#include "ui/PanelMain.h"
#include "ui/PanelRecords.h"
#include "ui/PanelSet.h"
#include "ui/PanelTumbleMap.h"

// The shipped scene as a browser starts it: the first menu's files are there, the rest (the
// music, Tumble, the level and its cards) still on the way.
class GameUtilWaitTest : public ShellFixture {
  protected:
    static constexpr const char* kLater = ResourceGroups::kLater;
    // Every group name the platform is asked to fetch, in order. The tests compare the whole list,
    // so an extra request shows up as well as a missing one.
    std::vector<std::string> fetched;

    // The fetch hook only takes down the name, so nothing arrives by itself: the group stays on
    // its way until a test calls Arrive or Fail.
    void SetUp() override {
        ShellFixture::SetUp();
        ResourceGroups::Reset();
        ResourceGroups::SetFetch([this](const std::string& g) { fetched.push_back(g); });
        ResourceGroups::Expect(kLater);
    }
    // The group state is reached through static calls and would outlast this fixture, so it is
    // reset at both ends.
    void TearDown() override {
        ResourceGroups::Reset();
        ShellFixture::TearDown();
    }
    // A failed ASSERT returns from this helper only, not from the test that called it, so a
    // missing menu also shows in the lines that follow the call.
    void toMenu() {
        store().SetInt("guideUn", 1);  // past the first-run spotlight on Play
        loadMainScene();
        ASSERT_TRUE(until([] { return shown(PanelMain::Instance()); }, 2)) << "the main menu";
        step(2);
    }
    bool overlayUp() const { return util->loading->activeInHierarchy(); }
    bool dialogUp() const {
        return util->modalObject() && util->modalObject()->activeInHierarchy();
    }
    std::string dialogText() const {
        return util->modalObject()->Find("desc")->GetComponent<Text>()->text;
    }
    GameObject* tumbleButton() const { return PanelMain::Instance()->BtnTumble->gameObject(); }
};

TEST_F(GameUtilWaitTest, TheMenuComesUpWithoutTheMusicWhichStartsFromItsBeginningWhenItArrives) {
    toMenu();
    EXPECT_FALSE(gm->bgm) << "nothing to play yet";
    EXPECT_EQ(log.count(LogLevel::Error), 0) << "no file of the first menu is missing";
    // Half a second passes with the music missing, so a track counted from the menu's start could
    // be told from one that begins on arrival.
    step(30);
    ResourceGroups::Arrive(kLater);
    step();
    ASSERT_TRUE(gm->bgm);
    EXPECT_TRUE(gm->bgm->playing());
    EXPECT_TRUE(gm->bgm->loop);
    EXPECT_LT(gm->bgm->progress(), 0.05f) << "from the start, not as if it had played all along";
}

// The switch decides at the moment the music arrives, and later toggles work as always.
TEST_F(GameUtilWaitTest, MusicTurnedOffBeforeItArrivesStaysOffUntilTurnedOn) {
    toMenu();
    PanelMain::Instance()->BtnSet->Invoke();
    step(60);  // eased in
    ASSERT_TRUE(shown(PanelSet::Instance()));
    click(PanelSet::Instance()->btnMusic->gameObject());
    ASSERT_EQ(PlayerData::I().MusicOn(), 0);
    // On and off again while the file is missing: the setting must follow each click although
    // there is nothing to play, and it ends at 0 as before.
    click(PanelSet::Instance()->btnMusic->gameObject());
    click(PanelSet::Instance()->btnMusic->gameObject());
    ASSERT_EQ(PlayerData::I().MusicOn(), 0);
    EXPECT_FALSE(gm->bgm) << "turned on while missing: nothing to start, no error";
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    ResourceGroups::Arrive(kLater);
    step(2);
    // Either no handle at all or a silent one is accepted here; what counts is that the arrival
    // does not start the music.
    EXPECT_FALSE(gm->bgm && gm->bgm->playing());
    click(PanelSet::Instance()->btnMusic->gameObject());
    ASSERT_TRUE(gm->bgm);
    EXPECT_TRUE(gm->bgm->playing());
}

TEST_F(GameUtilWaitTest, TumblePressedEarlyWaitsUnderTheLoadingOverlayThenOpensItsMap) {
    toMenu();
    click(tumbleButton());
    EXPECT_TRUE(overlayUp());
    EXPECT_FALSE(PanelTumbleMap::Instance());
    // Longer than the overlay's own three seconds: it stays for as long as the wait lasts.
    step(60 * 5);
    EXPECT_TRUE(overlayUp());
    EXPECT_FALSE(PanelTumbleMap::Instance());
    // The press is not repeated: the arrival alone has to take the overlay down and open the map
    // the player asked for.
    ResourceGroups::Arrive(kLater);
    step(2);
    EXPECT_FALSE(overlayUp());
    EXPECT_TRUE(shown(PanelTumbleMap::Instance()));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(GameUtilWaitTest, PlayPressedEarlyStartsTheLevelOnceItsFilesArrive) {
    toMenu();
    click(PanelMain::Instance()->BtnStart->gameObject());
    // While the files are missing the menu stays and the level panel is not even created, so there
    // is no half-built level to look at.
    EXPECT_TRUE(shown(PanelMain::Instance()));
    EXPECT_FALSE(PanelGame::Instance());
    ResourceGroups::Arrive(kLater);
    step(2);
    EXPECT_FALSE(shown(PanelMain::Instance()));
    ASSERT_TRUE(shown(PanelGame::Instance()));
    EXPECT_FALSE(PanelGame::Instance()->tumble());
}

// The platform has tried and given up: the player is told, and confirming tries again.
TEST_F(GameUtilWaitTest, AFailedDownloadIsToldAndConfirmingFetchesItAgain) {
    toMenu();
    // The group fails before anything needs it, and neither this nor Expect calls the hook. The
    // single entry checked below therefore comes from the press on Records.
    ResourceGroups::Fail(kLater);
    PanelMain::Instance()->BtnRecords->Invoke();
    EXPECT_EQ(fetched, std::vector<std::string>{kLater}) << "a failed group is asked for again";
    step();
    ASSERT_TRUE(overlayUp());
    // This second failure falls into the wait, with the overlay up, and that is the case that has
    // to end in the dialog.
    ResourceGroups::Fail(kLater);
    step(2);
    EXPECT_FALSE(overlayUp());
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogText(), i18n::t("download_failed"));
    EXPECT_FALSE(PanelRecords::Instance());
    // Confirming adds the second fetch and puts the overlay back. The wanted panel is remembered
    // across the failure, so Records opens on arrival without another press.
    click(util->modalObject()->Find("btnConfirm"));
    EXPECT_EQ(fetched.size(), 2u);
    EXPECT_TRUE(overlayUp());
    ResourceGroups::Arrive(kLater);
    step(2);
    EXPECT_TRUE(shown(PanelRecords::Instance()));
    EXPECT_FALSE(dialogUp());
}
