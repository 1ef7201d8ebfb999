// SPDX-License-Identifier: MIT
#include "platform/ui/Graphic.h"

#include "platform/scene/LoadContext.h"
#include "platform/ui/Material.h"

// Reads the settings that graphics share; Image::Deserialize calls it first and then reads its own
// fields.
void Graphic::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "color", color);
    ctx.read(j, "raycastTarget", raycastTarget);
    ctx.read(j, "hitMargin", hitMargin);
    ctx.read(j, "material", material);
}
