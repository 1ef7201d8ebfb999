// SPDX-License-Identifier: MIT
#include "platform/ui/InputState.h"

#include <algorithm>

// Events wait in pending_ until taken. BeginFrame must run before Apply, since it resets the flags
// Apply sets.
std::vector<PointerEvent> InputState::TakePending() {
    std::vector<PointerEvent> out;
    out.swap(pending_);
    return out;
}

void InputState::BeginFrame() {
    downThisFrame_ = false;
    upThisFrame_ = false;
    keysDown_.clear();
    // keysDown_ was just emptied, so the swap also empties the pending list.
    keysDown_.swap(pendingKeys_);
    wheel_ = pendingWheel_;
    pendingWheel_ = 0;
}

bool InputState::GetKeyDown(Key key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

// Down and Up within one frame leave both flags set but held_ false.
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
