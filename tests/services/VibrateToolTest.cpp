// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/store/MemorySettingsStore.h"
#include "player/PlayerData.h"
#include "services/VibrateTool.h"
#include "services/VibrationController.h"
#include "support/WorldFixture.h"

namespace {

// Checks which vibration requests reach the platform layer by reading back the list that Haptics
// records. The tests drive two separate paths: the static tool, which picks a kind of vibration by
// platform and obeys the switch in the player data, and the controller component, which obeys only
// a switch of its own. The recorded list, the player data and the platform override outlive a
// single test, so the fixture clears them around each one.
class VibrateToolTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        PlayerData::ResetForTests();
        Haptics::TakeRecorded();
    }
    void TearDown() override {
        Device::SetPlatformOverride(std::nullopt);
        Haptics::TakeRecorded();
        PlayerData::ResetForTests();
        WorldFixture::TearDown();
    }
};

TEST_F(VibrateToolTest, EachPlatformGetsItsKindOfVibration) {
    using P = RuntimePlatform;
    struct Case {
        P platform;
        std::vector<int64_t> expected;  // for Vibrate(25) then Vibrate(800)
    } cases[] = {
        {P::Android, {25, 800}},
        {P::LinuxPlayer, {25, 800}},
        {P::WindowsPlayer, {25, 800}},
        {P::IPhonePlayer, {Haptics::kStandard, Haptics::kStandard}},
        {P::OSXPlayer, {Haptics::kStandard, Haptics::kStandard}},
    };
    for (auto& c : cases) {
        Device::SetPlatformOverride(c.platform);
        VibrateTool::Vibrate(25);
        VibrateTool::Vibrate(800);
        // Taking the list also empties it, so each platform is compared with its own two calls
        // only.
        EXPECT_EQ(Haptics::TakeRecorded(), c.expected) << Device::PlatformName(c.platform);
    }
}

TEST_F(VibrateToolTest, TheSwitchOffSilencesEveryPlatform) {
    PlayerData::I().SetVibrateOn(0);
    for (auto p :
         {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::LinuxPlayer}) {
        Device::SetPlatformOverride(p);
        VibrateTool::Vibrate(800);
    }
    EXPECT_TRUE(Haptics::TakeRecorded().empty());
    PlayerData::I().SetVibrateOn(1);
    // The override still names LinuxPlayer, the last platform of the loop, so only the switch has
    // changed since the silent calls.
    VibrateTool::Vibrate(25);
    EXPECT_EQ(Haptics::TakeRecorded().size(), 1u);
}

TEST_F(VibrateToolTest, TheControllerImpactsOnlyWhenItsOwnSwitchIsOn) {
    PlayerData::I().SetVibrateOn(0);  // not looked at by the controller
    auto* vc = world().CreateObject("haptics")->AddComponent<VibrationController>();
    EXPECT_EQ(VibrationController::instance(), vc);
    vc->Impact();
    // A new controller starts with its switch off.
    EXPECT_TRUE(Haptics::TakeRecorded().empty());
    vc->SetVibrate(true);
    vc->Impact();
    EXPECT_EQ(Haptics::TakeRecorded(), std::vector<int64_t>{Haptics::kImpactLight});
}

TEST_F(VibrateToolTest, TheLatestControllerIsTheInstanceAndNoneOnceItIsGone) {
    world().CreateObject("a")->AddComponent<VibrationController>();
    auto* b = world().CreateObject("b")->AddComponent<VibrationController>();
    EXPECT_EQ(VibrationController::instance(), b);
    // Destroys the object at once, so b dangles from here on and only instance() may be asked.
    world().DestroyImmediate(b->gameObject());
    // It does not fall back to the earlier controller, nor point at a dead one.
    EXPECT_EQ(VibrationController::instance(), nullptr);
}

}  // namespace
