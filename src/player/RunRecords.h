// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"

// The player's records: every run ends when the player starts over, and the ten best runs
// (highest level reached, then highest banked score) are kept in the settings file, in a table
// of their own, with the date each ended. The best run is the first of them.
class RunRecords {
  public:
    static constexpr int kKept = 10;

    // Records a run that reached level number `level` with `score` banked, dated now (local
    // time, "yyyy-MM-dd HH:mm").
    static void EndRun(int level, int score);
    static std::vector<StoredRun> List();
    static std::optional<StoredRun> Best();
    static std::string Now();
};
