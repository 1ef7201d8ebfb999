// SPDX-License-Identifier: MIT
#include "platform/ui/Canvas.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/scene/LoadContext.h"

REGISTER_COMPONENT(Canvas);

void Canvas::Awake() {
    GameObject* g = gameObject();
    g->setLocalPosition({0, 0, 0});
    g->setLocalRotation(0);
    g->setLocalScale({kWorldPerUnit, kWorldPerUnit, 1});
    g->setSizeDelta({kWidth, kHeight});
}

void Canvas::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "sortingOrder", sortingOrder);
}
