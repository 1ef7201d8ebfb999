// SPDX-License-Identifier: MIT
#include "platform/ui/Text.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/scene/LoadContext.h"

// Registers Text as a component and loads a label from JSON, the Graphic part first and then the
// label's own settings.
REGISTER_COMPONENT(Text);

void Text::Deserialize(const Json& j, LoadContext& ctx) {
    Graphic::Deserialize(j, ctx);
    ctx.read(j, "text", text);
    ctx.read(j, "fontSize", fontSize);
    std::string align;
    ctx.read(j, "alignment", align);
    // Matching is case-sensitive. An empty string takes no branch and reports nothing, so the
    // alignment keeps its value, Center by default.
    if (align == "left")
        alignment = Align::Left;
    else if (align == "right")
        alignment = Align::Right;
    else if (align == "center")
        alignment = Align::Center;
    else if (!align.empty())
        ctx.fail("alignment must be left, center or right");
    ctx.read(j, "bold", bold);
    ctx.read(j, "outlineColor", outlineColor);
    ctx.read(j, "outlineWidth", outlineWidth);
    ctx.read(j, "wrap", wrap);
    ctx.read(j, "body", body);
}
