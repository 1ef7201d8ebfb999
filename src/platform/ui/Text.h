// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/ui/Graphic.h"

// A text label drawn in the object's rectangle. Font size in canvas units.
class Text final : public Graphic {
    CP_COMPONENT(Text)
  public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 48;
    Align alignment = Align::Center;
    bool bold = false;
    Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
    float outlineWidth = 0;
    bool wrap = false;  // wrap to the rectangle's width
    // Body text (how-to, dialogs, records rows) is never set under 14 points, other text
    // under 12 (see TextFit).
    bool body = false;

    Text() { raycastTarget = false; }
    void Deserialize(const Json& j, LoadContext& ctx) override;
};
