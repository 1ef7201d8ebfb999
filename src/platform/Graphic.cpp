/*
 * Reads a graphic's colour, raycast flag and material from its JSON description.
 */
#include "platform/Graphic.h"

#include "platform/LoadContext.h"
#include "platform/Material.h"

void Graphic::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "color", color);
    ctx.read(j, "raycastTarget", raycastTarget);
    ctx.read(j, "material", material);
}
