// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>

#include "ShellFixture.h"
#include "platform/ui/Dropdown.h"
#include "services/Sound.h"
#include "ui/PanelPause.h"
#include "ui/PanelSet.h"

// The settings panel and the switches it shares with the pause panel, on the shipped templates.
class PanelSetTest : public ShellFixture {
  protected:
    // The scene is not built here, because tests that need other stored switches must write them
    // before buildScene.
    void SetUp() override {
        ShellFixture::SetUp();
        store().SetInt("guideUn", 2);
    }
    PanelSet* set() const { return PanelSet::Instance(); }
    // Reads a switch from its two child icons and also fails the test if both or neither are
    // active, so a half-updated button cannot pass as on or off.
    static bool iconOn(const Ref<Button>& b) {
        GameObject* on = b->gameObject()->Find("on");
        GameObject* off = b->gameObject()->Find("off");
        EXPECT_NE(on->activeSelf(), off->activeSelf())
            << "exactly one icon of " << b->gameObject()->path();
        return on->activeSelf();
    }
    static int count(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }
    void startMusic() {
        gm->bgm = AudioManager::Main()->PlayNewSound("bgm", true, false, nullptr);
        // Drops the record of the music's own start, so that later counts see only what the
        // presses cause.
        sounds();
    }
};

// Stored values, not booleans: zero is off and anything else is on, which is why the list below
// includes a 7.
struct SwitchCase {
    int music, vibrate;
};
class PanelSwitchIcons : public PanelSetTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PanelSwitchIcons, BothPanelsShowTheStoredSwitches) {
    store().SetInt("musicOnUn", GetParam().music);
    store().SetInt("vibrateOnUn", GetParam().vibrate);
    buildScene();
    // Nothing is pressed and no frame is run, so the icons must already be right when Show
    // returns.
    PanelSet::Show();
    EXPECT_EQ(iconOn(set()->btnMusic), GetParam().music != 0);
    EXPECT_EQ(iconOn(set()->btnShake), GetParam().vibrate != 0);
    PanelPause::Show();
    EXPECT_EQ(iconOn(PanelPause::Instance()->btnMusic), GetParam().music != 0);
    EXPECT_EQ(iconOn(PanelPause::Instance()->btnShake), GetParam().vibrate != 0);
}
INSTANTIATE_TEST_SUITE_P(Stored, PanelSwitchIcons,
                         ::testing::Values(SwitchCase{1, 1}, SwitchCase{0, 1}, SwitchCase{1, 0},
                                           SwitchCase{0, 0}, SwitchCase{7, 0}));

TEST_F(PanelSetTest, MusicSwitchPausesAndResumesTheSameBackgroundMusic) {
    buildScene();
    startMusic();
    // A second copy of the handle, kept to prove that switching off and on resumes this sound and
    // does not replace it with a new one.
    auto bgm = gm->bgm;
    ASSERT_TRUE(bgm && bgm->playing());
    PanelSet::Show();
    step();
    click(set()->btnMusic->gameObject());
    EXPECT_EQ(count(sounds(), "tap"), 1) << "the press plays tap before the switch goes off";
    EXPECT_EQ(PlayerData::I().MusicOn(), 0);
    EXPECT_EQ(store().GetInt("musicOnUn", -1), 0) << "stored at once";
    EXPECT_FALSE(iconOn(set()->btnMusic));
    EXPECT_FALSE(bgm->playing());

    click(set()->btnMusic->gameObject());
    // The tap is requested before the switch changes, so turning the music off is heard and
    // turning it on is silent.
    EXPECT_TRUE(sounds().empty()) << "the tap was asked for while the switch was still off";
    EXPECT_EQ(PlayerData::I().MusicOn(), 1);
    EXPECT_TRUE(iconOn(set()->btnMusic));
    EXPECT_EQ(gm->bgm, bgm) << "the same handle, resumed";
    EXPECT_TRUE(bgm->playing());
}

TEST_F(PanelSetTest, MusicSwitchStartsTheMusicWhenTheGameBeganSilent) {
    // Written before the scene is built, so the game starts with no music handle at all and the
    // switch has to create one.
    store().SetInt("musicOnUn", 0);
    buildScene();
    ASSERT_FALSE(gm->bgm);
    PanelSet::Show();
    step();
    click(set()->btnMusic->gameObject());
    ASSERT_TRUE(gm->bgm);
    auto bgm = gm->bgm;
    EXPECT_TRUE(bgm->loop);
    EXPECT_TRUE(bgm->playing());
    EXPECT_EQ(count(sounds(), "bgm"), 1);
    // Off, then on again. The sounds read just above were taken out of the record, so the zero
    // below covers these two presses alone.
    click(set()->btnMusic->gameObject());
    click(set()->btnMusic->gameObject());
    EXPECT_EQ(gm->bgm, bgm);
    EXPECT_TRUE(bgm->playing());
    EXPECT_EQ(count(sounds(), "bgm"), 0) << "paused and resumed, never started a second time";
}

TEST_F(PanelSetTest, VibrationSwitchBuzzesOnlyWhenTurnedOn) {
    buildScene();
    PanelSet::Show();
    step();
    ASSERT_EQ(PlayerData::I().VibrateOn(), 1);
    click(set()->btnShake->gameObject());
    EXPECT_EQ(PlayerData::I().VibrateOn(), 0);
    EXPECT_EQ(store().GetInt("vibrateOnUn", -1), 0);
    EXPECT_FALSE(iconOn(set()->btnShake));
    // Taking the record also empties it, so the single entry expected at the end belongs to the
    // second press.
    EXPECT_TRUE(Haptics::TakeRecorded().empty());
    click(set()->btnShake->gameObject());
    EXPECT_EQ(PlayerData::I().VibrateOn(), 1);
    EXPECT_TRUE(iconOn(set()->btnShake));
    EXPECT_EQ(Haptics::TakeRecorded(), (std::vector<int64_t>{25}));
}

TEST_F(PanelSetTest, ASwitchChangedHereShowsOnThePausePanelAndBack) {
    buildScene();
    // Shown once while both switches are on, so the pause panel already holds icons that go stale.
    // Its next Show must read the switches again.
    PanelPause::Show();
    step();
    PanelPause::Hide();
    PanelSet::Show();
    step();
    click(set()->btnMusic->gameObject());
    click(set()->btnShake->gameObject());
    PanelSet::Hide();
    PanelPause::Show();
    PanelPause* pause = PanelPause::Instance();
    EXPECT_FALSE(iconOn(pause->btnMusic));
    EXPECT_FALSE(iconOn(pause->btnShake));
    step();
    // The way back: music is turned on here while vibration stays off, so the settings panel must
    // show one of each.
    click(pause->btnMusic->gameObject());
    PanelPause::Hide();
    PanelSet::Show();
    EXPECT_TRUE(iconOn(set()->btnMusic));
    EXPECT_FALSE(iconOn(set()->btnShake));
}

TEST_F(PanelSetTest, DocumentsOpenTheOneAddressAndTheSettingsStayOpen) {
    buildScene();
    PanelSet::Show();
    step();
    // Both buttons share one setting, so two presses record the same address twice.
    click(set()->btnPrivacy->gameObject());
    click(set()->btnTerms->gameObject());
    EXPECT_EQ(Device::TakeOpenedUrls(),
              (std::vector<std::string>{GameSettings::kDefaultPrivacyUrl,
                                        GameSettings::kDefaultPrivacyUrl}));
    EXPECT_TRUE(shown(set()));
    EXPECT_EQ(count(sounds(), "tap"), 2);
    // Changed while the panel is open. The next press must use the new value, which shows that the
    // address is looked up at the press and not kept from the opening.
    ASSERT_TRUE(GameSettings::SetPrivacyUrl("https://studio.example.org/legal"));
    click(set()->btnTerms->gameObject());
    EXPECT_EQ(Device::TakeOpenedUrls(),
              (std::vector<std::string>{"https://studio.example.org/legal"}));
}

TEST_F(PanelSetTest, CloseHidesTheSettingsAfterATap) {
    buildScene();
    PanelSet::Show();
    step();
    click(set()->btnClose->gameObject());
    EXPECT_FALSE(shown(set()));
    // The whole list is compared, so a second tap or any other sound would fail too.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"tap"}));
}

TEST_F(PanelSetTest, TheLanguagePickerSwitchesEveryLabel) {
    buildScene();
    PanelSet::Show();
    step();
    GameObject* picker = set()->gameObject()->Find("card/language");
    ASSERT_TRUE(picker);
    auto* dd = picker->GetComponent<Dropdown>();
    ASSERT_TRUE(dd);
    ASSERT_EQ(dd->options(), (std::vector<std::string>{"English", "Bahasa Melayu", "Filipino"}));
    // The pointer is taken before the language changes, so the checks below prove that the
    // existing label is rewritten in place, without reopening the panel.
    Text* title = set()->gameObject()->Find("card/header/title")->GetComponent<Text>();
    EXPECT_EQ(title->text, "Settings");
    // Index 1 in the options above is "Bahasa Melayu", which must map to the language key "malay"
    // both in use and in the store.
    dd->setValue(1);
    EXPECT_EQ(i18n::getLanguage(), "malay");
    EXPECT_EQ(title->text, "Tetapan");
    EXPECT_EQ(set()->gameObject()->Find("card/btnPrivacy/label")->GetComponent<Text>()->text,
              "Dasar Privasi");
    EXPECT_EQ(store().GetString("lang", ""), "malay");
}
