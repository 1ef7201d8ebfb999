// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// The device's vibration. Phones have a motor; a desktop has none, so requests rumble a
// connected game controller when the backend knows one and go to the debug log otherwise.
// Every request is also recorded (tests and the state dump's "vibrations" read them back):
// a vibration as its length in milliseconds, the standard vibration as kStandard and a light
// impact as kImpactLight. Setting up and releasing the impact feedback is not recorded.
class Haptics {
  public:
    static constexpr int64_t kStandard = -1;
    static constexpr int64_t kImpactLight = -2;

    // What a platform does with a request; each returns false when nothing could vibrate.
    class Backend {
      public:
        virtual ~Backend() = default;
        virtual bool Vibrate(int64_t milliseconds) = 0;
        virtual bool VibrateStandard() = 0;
        virtual bool ImpactLight() = 0;
        virtual void ImpactPrepare() {}
        virtual void ImpactRelease() {}
    };

    static void Vibrate(int64_t milliseconds);
    static void VibrateStandard();
    static void ImpactPrepare();
    static void ImpactLight();
    static void ImpactRelease();

    // Null removes the backend (headless: requests are only logged and recorded).
    static void SetBackend(std::unique_ptr<Backend> backend);
    static std::vector<int64_t> TakeRecorded();
};
