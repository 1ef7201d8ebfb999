// SPDX-License-Identifier: MIT
#include "platform/ui/Image.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Sprite.h"

// Loads an image's sprite, fill and nine-slice settings on top of the fields that Graphic reads.
REGISTER_COMPONENT(Image);

void Image::Deserialize(const Json& j, LoadContext& ctx) {
    Graphic::Deserialize(j, ctx);
    ctx.read(j, "sprite", sprite);
    // Stays empty when the template names no method, which leaves fillMethod unchanged; any other
    // unknown name is reported through ctx.fail.
    std::string method;
    ctx.read(j, "fillMethod", method);
    if (method == "horizontal")
        fillMethod = FillMethod::Horizontal;
    else if (method == "vertical")
        fillMethod = FillMethod::Vertical;
    else if (method == "radial360")
        fillMethod = FillMethod::Radial360;
    else if (method == "none")
        fillMethod = FillMethod::None;
    else if (!method.empty())
        ctx.fail("fillMethod must be none, horizontal, vertical or radial360");
    ctx.read(j, "fillAmount", fillAmount);
    ctx.read(j, "sliceBorder", sliceBorder);
    ctx.read(j, "spriteBorder", spriteBorder);
}
