// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

// The page's side of what assistive technology is given (accessibility.js): a layer of real
// buttons over the canvas, a polite live region, and the canvas's label. The game decides
// their content; this only hands it over and brings the presses of those buttons back.
class WebAccessibility {
  public:
    // The surface as JSON: {"panel", "title", "canvas": label, "controls": [{"path", "label",
    // "enabled", "on"?, "rect": [x, y, w, h] CSS px}]}. Sent only when it changed.
    static void ShowControls(const std::string& json);
    // One announcement for the live region.
    static void Announce(const std::string& text);
    // The path of the next layer button the visitor pressed, if any.
    static std::optional<std::string> NextPress();
};
