// SPDX-License-Identifier: MIT
#include "ui/EventPermeate.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/EventSystem.h"

// Passes the pointer events of an overlay to one chosen object, and only while that object is
// under the pointer. The five handlers differ just in the kind they give to PassEvent, which does
// the ray cast and the delivery.
REGISTER_COMPONENT(EventPermeate);

void EventPermeate::OnPointerEnter(const PointerEventData& data) {
    PassEvent(data, PointerEventKind::Enter);
}

void EventPermeate::OnPointerExit(const PointerEventData& data) {
    PassEvent(data, PointerEventKind::Exit);
}

void EventPermeate::OnPointerDown(const PointerEventData& data) {
    PassEvent(data, PointerEventKind::Down);
}

void EventPermeate::OnPointerUp(const PointerEventData& data) {
    PassEvent(data, PointerEventKind::Up);
}

void EventPermeate::OnPointerClick(const PointerEventData& data) {
    PassEvent(data, PointerEventKind::Click);
}

void EventPermeate::PassEvent(const PointerEventData& data, PointerEventKind kind) {
    GameObject* t = target.get();
    // With no target, or one destroyed since, the event goes no further than the overlay.
    if (!t) return;
    // The overlay itself is among the hits; like everything else that is not the target it
    // is skipped.
    for (GameObject* hit : world().events().RaycastAll(data.position)) {
        if (hit != t) continue;
        // Returning after the match delivers the event at most once, even if the target were
        // listed again.
        EventSystem::Execute(t, kind, data);
        return;
    }
}

void EventPermeate::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "target", target);
}
