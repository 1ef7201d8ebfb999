// SPDX-License-Identifier: MIT
#include "platform/web/WebAccessibility.h"

#include <emscripten.h>

#include <deque>

namespace {
std::deque<std::string>& presses() {
    static std::deque<std::string> q;
    return q;
}
std::string& lastControls() {
    static std::string s;
    return s;
}
}  // namespace

// clang-format off
EM_JS(void, cp_a11y_controls, (const char* json), {
    if (Module.clusterpopA11y) Module.clusterpopA11y.controls(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, cp_a11y_announce, (const char* text), {
    if (Module.clusterpopA11y) Module.clusterpopA11y.announce(UTF8ToString(text));
});
// clang-format on

// Called by a layer button's click (accessibility.js).
extern "C" EMSCRIPTEN_KEEPALIVE void clusterpop_a11y_press(const char* path) {
    // A burst of presses before the game had a frame keeps only a few: each takes two frames.
    if (path && presses().size() < 4) presses().push_back(path);
}

void WebAccessibility::ShowControls(const std::string& json) {
    if (json == lastControls()) return;
    lastControls() = json;
    cp_a11y_controls(json.c_str());
}

void WebAccessibility::Announce(const std::string& text) {
    cp_a11y_announce(text.c_str());
}

std::optional<std::string> WebAccessibility::NextPress() {
    if (presses().empty()) return std::nullopt;
    std::string p = std::move(presses().front());
    presses().pop_front();
    return p;
}
