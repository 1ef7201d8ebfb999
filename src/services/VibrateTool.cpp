// SPDX-License-Identifier: MIT
#include "services/VibrateTool.h"

#include <cstdint>

#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "player/PlayerData.h"

// Gates a vibration on the switch, read afresh on each call, then picks the haptic by platform:
// iPhone and Mac ignore `duration`, elsewhere it goes on widened to 64 bits.
void VibrateTool::Vibrate(int duration) {
    if (PlayerData::I().VibrateOn() == 0) return;
    RuntimePlatform p = Device::platform();
    if (p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::OSXPlayer) {
        Haptics::VibrateStandard();
        return;
    }
    Haptics::Vibrate(static_cast<int64_t>(duration));
}
