// SPDX-License-Identifier: MIT
#include "platform/ui/LandscapeLayout.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TemplateLoader.h"
#include "platform/ui/Canvas.h"

// Switches named descendants between their portrait state and the landscape rects given in the
// template. Deserialize stores the rects, and Apply first captures the portrait state, then writes
// the arrangement that Canvas::landscape() calls for. applied_ remembers the last arrangement, so
// portrait values are written back only after landscape was in force.
REGISTER_COMPONENT(LandscapeLayout);

void LandscapeLayout::Deserialize(const Json& j, LoadContext& ctx) {
    if (!j.contains("rects")) return;
    if (!j["rects"].is_object()) ctx.fail("LandscapeLayout's \"rects\" must be an object");
    entries_.clear();
    for (auto& [path, rect] : j["rects"].items()) {
        if (!rect.is_object())
            ctx.fail("LandscapeLayout's rect of '" + path + "' must be an object");
        if (rect.contains("fit") &&
            !(rect["fit"].is_array() && rect["fit"].size() == 2 && rect["fit"][0].is_number() &&
              rect["fit"][1].is_number() && rect["fit"][0].get<float>() > 0 &&
              rect["fit"][1].get<float>() > 0))
            ctx.fail("LandscapeLayout's \"fit\" of '" + path + "' must be [width, height] above 0");
        Entry e;
        e.path = path;
        e.rect = rect;
        entries_.push_back(std::move(e));
    }
}

void LandscapeLayout::Awake() {
    Apply();
}

void LandscapeLayout::capture() {
    for (Entry& e : entries_) {
        // Captured once: a later Apply may run while landscape values are in place, and saving
        // those would lose the portrait state. A path that finds no object is tried again on the
        // next Apply.
        if (e.saved) continue;
        GameObject* g = gameObject()->Find(e.path);
        if (!g) continue;
        e.portrait = {g->hasAnchors(), g->anchors(), g->localPosition(),
                      g->sizeDelta(),  g->pivot(),   g->localScale()};
        e.saved = true;
    }
}

void LandscapeLayout::Apply() {
    GameObject* self = gameObject();
    if (!self) return;
    capture();
    const bool landscape = Canvas::landscape();
    for (Entry& e : entries_) {
        GameObject* g = self->Find(e.path);
        if (!g || !e.saved) continue;
        if (landscape) {
            Json rect = e.rect;
            // Works on a copy, so e.rect keeps its "fit" for the scaling below and for later
            // calls.
            rect.erase("fit");
            // Only what the landscape rect names changes; anchors it does not give go.
            if (!rect.contains("anchorMin") && !rect.contains("anchorMax") &&
                !rect.contains("safe"))
                g->ClearAnchors();
            TemplateLoader::ApplyRect(rect, g, self->path() + " landscape '" + e.path + "'");
            if (e.rect.contains("fit") && g->parent()) {
                Vec2 box{e.rect["fit"][0].get<float>(), e.rect["fit"][1].get<float>()};
                Vec2 room = g->parent()->sizeDelta();
                // The tighter axis decides, and 1 caps it so nothing is enlarged: a 1000 x 1000
                // box in an 800 x 600 parent gets min(1, 0.8, 0.6) = 0.6.
                float s = std::min({1.0f, room.x / box.x, room.y / box.y});
                g->setLocalScale({s, s, 1});
            }
        } else if (applied_ == 1) {
            // Portrait following portrait skips this, so changes made to the objects meanwhile
            // survive.
            const Saved& p = e.portrait;
            g->setPivot(p.pivot);
            g->setLocalScale(p.scale);
            g->setLocalPosition(p.position);
            g->setSizeDelta(p.size);
            if (p.hasAnchors)
                g->SetAnchors(p.anchors);
            else
                g->ClearAnchors();
        }
    }
    applied_ = landscape ? 1 : 0;
    self->LayoutTree();
}
