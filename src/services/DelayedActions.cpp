// SPDX-License-Identifier: MIT
#include "services/DelayedActions.h"

#include <stdexcept>

#include "platform/core/Component.h"

// Runs each action as a coroutine on the registered host, so SetHost has to come before Delay.
void DelayedActions::SetHost(Component* host) {
    host_ = Ref<Component>(host);
}

bool DelayedActions::HasHost() {
    return static_cast<bool>(host_);
}

void DelayedActions::Delay(float duration, std::function<void()> action) {
    Component* host = host_.get();
    if (!host) throw std::runtime_error("a delayed step needs the scene's GameUtil to run on");
    host->StartCoroutine(IEDelay(duration, std::move(action)));
}

Sequence DelayedActions::IEDelay(float duration, std::function<void()> action) {
    // The action is a by-value parameter, so the coroutine itself keeps it alive across the wait.
    co_await WaitSeconds{duration};
    action();
}
