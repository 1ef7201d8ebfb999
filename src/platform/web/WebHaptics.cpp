// SPDX-License-Identifier: MIT
#include "platform/web/WebHaptics.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>

// clang-format off
EM_JS(int, cp_vibrate, (int ms), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
    try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
});
// clang-format on

void WebHaptics::Install() {
    Haptics::SetBackend(std::make_unique<WebHaptics>());
}

bool WebHaptics::Vibrate(int64_t milliseconds) {
    // Browsers cap a pulse at ten seconds anyway.
    return cp_vibrate(static_cast<int>(std::clamp<int64_t>(milliseconds, 0, 10000))) != 0;
}

bool WebHaptics::VibrateStandard() {
    return cp_vibrate(400) != 0;  // about what a phone's own standard buzz lasts
}

bool WebHaptics::ImpactLight() {
    return cp_vibrate(10) != 0;
}
