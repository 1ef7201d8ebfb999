// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "player/DateTime.h"

// The player's records: every run ends when the player starts over, and the ten best runs
// (highest level reached, then highest score) are kept in the settings file, in a table of
// their own, with the moment each ended. The best run is the first of them.
class RunRecords {
  public:
    static constexpr int kKept = 10;

    // Records a run that reached level number `level` with `score`, the score its end card
    // showed, dated now by the device's clock.
    static void EndRun(int level, int score);
    static std::vector<StoredRun> List();
    static std::optional<StoredRun> Best();

    // The stored form of a moment: UTC, "yyyy-MM-ddTHH:mm:ssZ".
    static std::string Stamp(const DateTime& utc);
    // A stored date read back: the UTC stamp above, or the local "yyyy-MM-dd HH:mm" that
    // earlier versions wrote; none for anything else.
    static std::optional<DateTime> ReadStamp(const std::string& stored);
};
