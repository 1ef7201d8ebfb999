// SPDX-License-Identifier: MIT
#include "services/Timer.h"

#include <stdexcept>

#include "platform/core/ProcessState.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"

CP_REGISTER_RESET(Timer, &Timer::ResetForTests);

Ref<Component> Timer::behaviour;
std::unordered_map<std::string, SequenceHandle> Timer::arr;

namespace {
// Stopping goes through the world, not the host: a handle whose host is gone has already been
// stopped, and stopping it again does nothing.
void stopSequence(SequenceHandle h) {
    if (World* w = World::Current()) w->StopSequence(h);
}
}  // namespace

void Timer::Init(Component* context) {
    behaviour = context;
}

Component* Timer::host() {
    Component* c = behaviour.get();
    if (!c)
        throw std::logic_error("Timer has no host: Timer::Init was not called or its host is gone");
    return c;
}

void Timer::Schedule(float delay, Task task) {
    host()->StartCoroutine(DoTask(std::move(task), delay));
}

void Timer::Schedule(const std::string& name, float delay, Task task) {
    Component* c = host();
    if (auto it = arr.find(name); it != arr.end()) stopSequence(it->second);
    SequenceHandle h = c->StartCoroutine(DoTask(name, std::move(task), delay));
    arr[name] = h;
}

void Timer::StopSchedule(const std::string& name) {
    auto it = arr.find(name);
    if (it == arr.end()) return;
    stopSequence(it->second);
    arr.erase(it);
}

Sequence Timer::DoTask(Task task, float delay) {
    co_await WaitSeconds{delay};
    task();
}

Sequence Timer::DoTask(std::string name, Task task, float delay) {
    co_await WaitSeconds{delay};
    task();
    // Whatever entry the name has now goes, even one the task itself just made: that new
    // callback still runs but can no longer be stopped by name.
    arr.erase(name);
}

bool Timer::IsScheduled(const std::string& name) {
    return arr.count(name) != 0;
}

void Timer::ResetForTests() {
    behaviour.reset();
    arr.clear();
}
