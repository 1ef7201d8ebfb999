// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// A light impact haptic behind its own switch, for scenes that place it. It does not look at
// the player's vibration switch.
class VibrationController : public Component {
    CP_COMPONENT(VibrationController)
  public:
    // The most recently created controller; none once that one is destroyed.
    static VibrationController* instance() { return instance_.get(); }
    static void SetInstance(VibrationController* c) { instance_ = Ref<VibrationController>(c); }

    bool vibrate() const { return vibrate_; }
    void SetVibrate(bool on) { vibrate_ = on; }

    // A light impact when `vibrate` is on.
    void Impact();

    void Deserialize(const Json& j, LoadContext& ctx) override;
    void Awake() override;
    void OnDestroy() override;

  private:
    // A weak handle rather than a raw pointer: the record of the last controller must not
    // dangle once that controller is gone.
    static inline Ref<VibrationController> instance_;
    bool vibrate_ = false;
};
