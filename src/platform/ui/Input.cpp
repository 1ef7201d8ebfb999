// SPDX-License-Identifier: MIT
#include "platform/ui/Input.h"

#include "platform/core/World.h"
#include "platform/ui/InputState.h"

// Forwards each query to the input state of the world that World::Get() returns at that moment;
// nothing is cached here, so answers follow the current world.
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
bool Input::GetKeyDown(Key key) {
    return World::Get().input().GetKeyDown(key);
}
