#include "platform/ui/Input.h"

#include "platform/core/World.h"

std::vector<PointerEvent> InputState::TakePending() {
    std::vector<PointerEvent> out;
    out.swap(pending_);
    return out;
}

void InputState::BeginFrame() {
    downThisFrame_ = false;
    upThisFrame_ = false;
}

void InputState::Apply(const PointerEvent& e) {
    position_ = e.position;
    if (e.kind == PointerEvent::Kind::Down) {
        held_ = true;
        downThisFrame_ = true;
    } else if (e.kind == PointerEvent::Kind::Up) {
        held_ = false;
        upThisFrame_ = true;
    }
}

Vec2 Input::mousePosition() {
    return World::Get().input().mousePosition();
}
bool Input::GetMouseButton(int b) {
    return World::Get().input().GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    return World::Get().input().GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    return World::Get().input().GetMouseButtonUp(b);
}
