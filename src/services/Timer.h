// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

class Component;

// Runs a callback once after a delay of game time, as a frame-stepped sequence on one host
// component. A callback may carry a name: scheduling the name again replaces the pending one,
// and StopSchedule cancels it. A task never runs inside the call that schedules it; a delay of
// 0 runs it on the next frame.
//
// If the host is deactivated or destroyed its pending callbacks are dropped without running.
class Timer {
  public:
    using Task = std::function<void()>;

    // `context` becomes the host of every later schedule.
    static void Init(Component* context);

    // Scheduling without a live host is a caller error: std::logic_error.
    static void Schedule(float delay, Task task);
    static void Schedule(const std::string& name, float delay, Task task);
    static void StopSchedule(const std::string& name);

    // The two sequences behind the schedule operations.
    static Sequence DoTask(Task task, float delay);
    static Sequence DoTask(std::string name, Task task, float delay);

    // Whether `name` has an entry (pending, or whose sequence was dropped with its host).
    static bool IsScheduled(const std::string& name);

    // Forgets the host and every named entry. Both are class-level and would otherwise point a
    // new world (or the next test) at the previous world's host and its stale names.
    static void ResetForTests();

  private:
    static Component* host();

    static Ref<Component> behaviour;
    static std::unordered_map<std::string, SequenceHandle> arr;
};
