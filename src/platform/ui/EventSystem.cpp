// SPDX-License-Identifier: MIT
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputState.h"

namespace {
// Turns pointer events into calls on handler components. Process finds the front-most graphic
// under the pointer, updates the hover chain, then handles the press or release. RaycastAll
// collects hits in draw order and reverses them; FindHandler climbs from a hit to an object that
// handles the event, and Execute calls the handlers on that one object. The press and click
// targets are kept between events, so a release is judged against the press before it.
bool handles(Component* c, PointerEventKind kind) {
    switch (kind) {
        case PointerEventKind::Enter:
            return dynamic_cast<IPointerEnterHandler*>(c) != nullptr;
        case PointerEventKind::Exit:
            return dynamic_cast<IPointerExitHandler*>(c) != nullptr;
        case PointerEventKind::Down:
            return dynamic_cast<IPointerDownHandler*>(c) != nullptr;
        case PointerEventKind::Up:
            return dynamic_cast<IPointerUpHandler*>(c) != nullptr;
        case PointerEventKind::Click:
            return dynamic_cast<IPointerClickHandler*>(c) != nullptr;
    }
    return false;
}

// Visits a parent before its children and siblings in order, so later entries are drawn on top. An
// inactive object hides its whole subtree, but children are tested even where the parent's own
// rectangle misses the point.
void collect(GameObject* g, Vec2 world, std::vector<GameObject*>& out) {
    if (!g->activeSelf()) return;
    for (auto& c : g->components()) {
        auto* gr = dynamic_cast<Graphic*>(c.get());
        if (gr && gr->raycastTarget && g->ContainsWorldPoint(world, gr->hitMargin)) {
            out.push_back(g);
            // One matching graphic is enough; without the break, an object with several would be
            // listed more than once.
            break;
        }
    }
    for (auto* ch : g->children()) collect(ch, world, out);
}
}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screenPoint) const {
    // Through the main camera, as the renderer draws; without one the canvas sits on the origin.
    Camera* cam = Camera::main();
    // Without a camera, a point 960 units above the centre maps to 960 * 10 / 1920 = 5 world
    // units.
    Vec2 world =
        cam ? cam->ScreenToWorldPoint(screenPoint).xy() : screenPoint * Canvas::kWorldPerUnit;
    std::vector<Canvas*> canvases;
    for (GameObject* r : world_.roots())
        if (r->activeSelf())
            if (auto* c = r->GetComponent<Canvas>()) canvases.push_back(c);
    // The sort is stable, so canvases with equal sortingOrder keep the order of the world's roots.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<GameObject*> drawOrder;
    for (Canvas* c : canvases) collect(c->gameObject(), world, drawOrder);
    std::reverse(drawOrder.begin(), drawOrder.end());
    return drawOrder;
}

bool EventSystem::Execute(GameObject* target, PointerEventKind kind, const PointerEventData& data) {
    if (!target) return false;
    Ref<GameObject> keep(target);
    bool any = false;
    // Snapshot by id: a handler may destroy components or the object itself.
    std::vector<Ref<Component>> comps;
    for (auto& c : target->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        // Checked afresh before each call, since an earlier handler may have disabled or destroyed
        // this component or the target.
        if (!c || !keep || !handles(c, kind) || !c->isActiveAndEnabled()) continue;
        // Set before the call, so the result tells that a handler was reached, not that it
        // succeeded.
        any = true;
        World::Guard(c, "pointer handler", [&] {
            switch (kind) {
                case PointerEventKind::Enter:
                    dynamic_cast<IPointerEnterHandler*>(c)->OnPointerEnter(data);
                    break;
                case PointerEventKind::Exit:
                    dynamic_cast<IPointerExitHandler*>(c)->OnPointerExit(data);
                    break;
                case PointerEventKind::Down:
                    dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown(data);
                    break;
                case PointerEventKind::Up:
                    dynamic_cast<IPointerUpHandler*>(c)->OnPointerUp(data);
                    break;
                case PointerEventKind::Click:
                    dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(data);
                    break;
            }
        });
    }
    return any;
}

GameObject* EventSystem::FindHandler(GameObject* start, PointerEventKind kind) {
    // Disabled handlers are passed over, so the search continues to the parents.
    for (GameObject* g = start; g; g = g->parent())
        for (auto& c : g->components())
            if (handles(c.get(), kind) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

void EventSystem::updateHover(GameObject* hit, PointerEventData& data) {
    // Holds the hit and all its ancestors. Moving from a button's label to the button itself drops
    // only the label from the chain, so the label gets an exit and the button gets no second
    // enter.
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = hit; g; g = g->parent()) chain.emplace_back(g);
    auto inChain = [](const std::vector<Ref<GameObject>>& list, GameObject* g) {
        return std::any_of(list.begin(), list.end(),
                           [g](const Ref<GameObject>& r) { return r.get() == g; });
    };
    // Exits first (leaf upwards), then enters (leaf upwards), as the pointer moves over.
    for (auto& old : hoverChain_)
        if (GameObject* g = old.get(); g && !inChain(chain, g))
            Execute(g, PointerEventKind::Exit, data);
    for (auto& now : chain)
        if (GameObject* g = now.get(); g && !inChain(hoverChain_, g))
            Execute(g, PointerEventKind::Enter, data);
    // Replaced only after both loops, because the enter loop still compares against the previous
    // chain.
    hoverChain_ = std::move(chain);
    hovered_ = Ref<GameObject>(hit);
}

void EventSystem::Process(const PointerEvent& e) {
    auto hits = RaycastAll(e.position);
    GameObject* hit = hits.empty() ? nullptr : hits.front();
    PointerEventData data;
    data.position = e.position;
    data.hovered = Ref<GameObject>(hit);
    // Runs for presses and releases too, so a press on a new object delivers its enter before its
    // down.
    updateHover(hit, data);
    switch (e.kind) {
        case PointerEvent::Kind::Move:
            break;
        case PointerEvent::Kind::Down: {
            // The two targets can differ: a child that handles only down may sit inside a parent
            // that handles click. pointerPress then names the child.
            pressTarget_ = Ref<GameObject>(FindHandler(hit, PointerEventKind::Down));
            clickTarget_ = Ref<GameObject>(FindHandler(hit, PointerEventKind::Click));
            data.pointerPress = pressTarget_ ? pressTarget_ : clickTarget_;
            Execute(pressTarget_.get(), PointerEventKind::Down, data);
            break;
        }
        case PointerEvent::Kind::Up: {
            GameObject* press = pressTarget_ ? pressTarget_.get() : clickTarget_.get();
            data.pointerPress = Ref<GameObject>(press);
            // Up goes to the pressed object even if the pointer has since left it, and only if
            // that object handles up itself; it is not passed on to a parent. With nothing
            // pressed, both sides are null and Execute returns false.
            if (GameObject* upTarget = FindHandler(press, PointerEventKind::Up); upTarget == press)
                Execute(press, PointerEventKind::Up, data);
            GameObject* clickNow = FindHandler(hit, PointerEventKind::Click);
            // Compares handlers, not hits, so pressing a button's label and releasing on its icon
            // still clicks the button.
            if (clickTarget_ && clickNow == clickTarget_.get())
                Execute(clickNow, PointerEventKind::Click, data);
            // Forgotten after each release, so another release without a new press clicks nothing.
            pressTarget_.reset();
            clickTarget_.reset();
            break;
        }
    }
}
