// SPDX-License-Identifier: MIT
#include "player/RunRecords.h"

#include "platform/store/Settings.h"
#include "player/DateTime.h"
#include "player/TimeUtil.h"

void RunRecords::EndRun(int level, int score) {
    Settings::Get().AddRun({level, score, Now()}, kKept);
}

std::vector<StoredRun> RunRecords::List() {
    return Settings::Get().Runs();
}

std::optional<StoredRun> RunRecords::Best() {
    auto runs = List();
    if (runs.empty()) return std::nullopt;
    return runs.front();
}

std::string RunRecords::Now() {
    // "yyyy-MM-dd HH:mm:ss" to the minute.
    return TimeUtil::GetRealDateTime().ToLocalTime().ToString().substr(0, 16);
}
