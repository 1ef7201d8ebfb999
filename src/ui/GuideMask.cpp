// SPDX-License-Identifier: MIT
#include "ui/GuideMask.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui/EventPermeate.h"

REGISTER_COMPONENT(GuideMask);

void GuideMask::Awake() {
    // Our own copy: the opening is per overlay, the template material stays untouched.
    material = mat ? std::make_shared<Material>(*mat) : std::make_shared<Material>("spotlight");
    if (!mat)
        Log::Error("GuideMask on '" + gameObject()->path() +
                   "' has no 'mat'; using a plain spotlight");
    if (auto* img = gameObject()->GetComponent<Image>()) img->material = material;
}

Vec2 GuideMask::WordToCanvasPos(const Canvas& canvas, Vec3 world) const {
    // The world point's x and y are taken as a screen point, as for an overlay canvas; a
    // camera on the canvas's own object would carry it through that camera instead.
    GameObject* g = canvas.gameObject();
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*g, world.xy(),
                                                                  g->GetComponent<Camera>(), local))
        return {0, 0};
    return local;
}

void GuideMask::Restart() {
    Image* t = target.get();
    if (!t) throw std::runtime_error("GuideMask.Restart: no target image");
    auto* permeate = gameObject()->GetComponent<EventPermeate>();
    if (!permeate)
        throw std::runtime_error("GuideMask.Restart: '" + gameObject()->path() +
                                 "' has no EventPermeate");
    permeate->target = Ref<GameObject>(t->gameObject());

    GameObject* canvasObj = world().Find("Canvas");
    Canvas* canvas = canvasObj ? canvasObj->GetComponent<Canvas>() : nullptr;
    if (!canvas) throw std::runtime_error("GuideMask.Restart: no object 'Canvas' with a Canvas");

    t->gameObject()->GetWorldCorners(corners);
    Vec2 bl = WordToCanvasPos(*canvas, corners[0]);
    Vec2 tr = WordToCanvasPos(*canvas, corners[2]);
    diameter = 0.5f * Vec2::Distance(bl, tr);

    Vec3 centre{corners[0].x + (corners[3].x - corners[0].x) * 0.5f,
                corners[0].y + (corners[1].y - corners[0].y) * 0.5f, 0};
    Vec2 lc = WordToCanvasPos(*canvas, centre);
    material->SetVector("_Center", {lc.x, lc.y, 0, 0});

    GameObject* marker = gameObject()->GetChild(0);
    if (!marker)
        throw std::runtime_error("GuideMask.Restart: '" + gameObject()->path() +
                                 "' has no marker child");
    marker->setPosition(t->gameObject()->position());
    Log::Info("image:" + marker->position().ToString() +
              " target:" + t->gameObject()->position().ToString());

    // Start wide enough to uncover the whole canvas. `current` is deliberately not reset: a
    // larger radius left by an earlier guide would be kept, which in practice never happens.
    canvasObj->GetWorldCorners(corners);
    for (auto& c : corners) {
        Vec2 p = WordToCanvasPos(*canvas, {c.x, c.y, 0});
        current = std::max(current, Vec2::Distance(p, lc));
    }
    material->SetFloat("_Silder", current);
}

void GuideMask::Update() {
    float next = mathf::SmoothDamp(current, diameter, yVelocity, kSmoothTime, world().deltaTime());
    // A settled opening costs no material write.
    if (mathf::Approximately(next, current)) return;
    current = next;
    material->SetFloat("_Silder", current);
}

void GuideMask::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "target", target);
    ctx.read(j, "mat", mat);
}
