// SPDX-License-Identifier: MIT
#include "ui/EventListener.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

// Forwards an object's pointer events to callbacks that other code assigns; an event without
// subscribers does nothing.
REGISTER_COMPONENT(EventListener);

EventListener* EventListener::Get(GameObject* go) {
    // Callers for one object share this listener, so assigning a callback with `=` drops what
    // another caller put there, while `+=` keeps it.
    if (auto* l = go->GetComponent<EventListener>()) return l;
    return go->AddComponent<EventListener>();
}

void EventListener::OnPointerClick(const PointerEventData&) {
    if (onClick) onClick(gameObject());
}

void EventListener::OnPointerDown(const PointerEventData&) {
    if (onDown) onDown(gameObject());
}

void EventListener::OnPointerEnter(const PointerEventData&) {
    if (onEnter) onEnter(gameObject());
}

void EventListener::OnPointerExit(const PointerEventData&) {
    if (onExit) onExit(gameObject());
}

void EventListener::OnPointerUp(const PointerEventData&) {
    if (onUp) onUp(gameObject());
}
