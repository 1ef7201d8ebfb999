// SPDX-License-Identifier: MIT
#include "services/LevelAttempt.h"

#include <utility>

#include "services/DelayedActions.h"

// Drops stale steps by comparing numbers: Scoped remembers the live one, and its wrapper runs the
// action only while the shared value still matches.
LevelAttempt::LevelAttempt() : current_(std::make_shared<uint64_t>(0)) {}

// Numbers are not reused after Leave: a step scoped under attempt 1 finds 2 here and stays silent.
void LevelAttempt::Begin() {
    *current_ = ++next_;
}

void LevelAttempt::Leave() {
    *current_ = 0;
}

std::function<void()> LevelAttempt::Scoped(std::function<void()> action) const {
    uint64_t mine = *current_;
    if (mine == 0) return [] {};
    std::weak_ptr<const uint64_t> now = current_;
    return [now, mine, action = std::move(action)] {
        auto cur = now.lock();
        if (cur && *cur == mine) action();
    };
}

void LevelAttempt::Delay(float seconds, std::function<void()> action) const {
    DelayedActions::Delay(seconds, Scoped(std::move(action)));
}
