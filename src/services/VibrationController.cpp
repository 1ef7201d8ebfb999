// SPDX-License-Identifier: MIT
#include "services/VibrationController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/device/Haptics.h"
#include "platform/scene/LoadContext.h"

// Ties a light impact haptic to a component's life: waking publishes the controller as the
// instance and prepares the haptic, destroying releases it, and Impact fires only while `vibrate`
// is on.
REGISTER_COMPONENT(VibrationController);

void VibrationController::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "vibrate", vibrate_);
}

void VibrationController::Awake() {
    SetInstance(this);
    Haptics::ImpactPrepare();
}

void VibrationController::OnDestroy() {
    Haptics::ImpactRelease();
}

void VibrationController::Impact() {
    if (vibrate_) Haptics::ImpactLight();
}
