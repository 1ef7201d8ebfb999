// SPDX-License-Identifier: MIT
#include "player/RunRecords.h"

#include <cstdio>

#include "platform/store/Settings.h"

// Records finished runs in the settings store and reads them back. EndRun passes the run with its
// UTC stamp and the number of runs to keep; sorting and trimming are left to the store. Best()
// relies on List() putting the best run first.
void RunRecords::EndRun(int level, int score) {
    Settings::Get().AddRun({level, score, Stamp(DateTime::UtcNow())}, kKept);
}

std::vector<StoredRun> RunRecords::List() {
    return Settings::Get().Runs();
}

std::optional<StoredRun> RunRecords::Best() {
    auto runs = List();
    if (runs.empty()) return std::nullopt;
    return runs.front();
}

std::string RunRecords::Stamp(const DateTime& utc) {
    // Converted first because the text ends in Z; a value of unspecified kind is read as local
    // time here.
    DateTime t = utc.ToUniversalTime();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.Year(), t.Month(), t.Day(),
                  t.Hour(), t.Minute(), t.Second());
    return buf;
}

std::optional<DateTime> RunRecords::ReadStamp(const std::string& stored) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    DateTime::Kind kind;
    // sscanf alone accepts shorter numbers and trailing text, so the length and the count from %n
    // must both match.
    if (stored.size() == 20 &&
        std::sscanf(stored.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &y, &mo, &d, &h, &mi, &s,
                    &used) == 6 &&
        used == 20)
        kind = DateTime::Kind::Utc;
    else if (stored.size() == 16 &&
             std::sscanf(stored.c_str(), "%4d-%2d-%2d %2d:%2d%n", &y, &mo, &d, &h, &mi, &used) ==
                 5 &&
             used == 16)
        kind = DateTime::Kind::Local;
    else
        return std::nullopt;
    // The patterns check digits, not ranges: month 13 gets this far, FromCivil throws, and the
    // caller gets none.
    try {
        return DateTime::FromCivil(y, mo, d, h, mi, s, kind);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}
