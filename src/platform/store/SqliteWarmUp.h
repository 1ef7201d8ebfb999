// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <filesystem>

struct sqlite3;
struct sqlite3_stmt;

// A browser compiles the game's code on its first use, and SQLite's is large: opening the
// settings store ran 50 ms of compiling in one task. This runs the kinds of statement the
// store runs (journal, schema checks, reads, a write) on a scratch database, half a statement
// a call, so the compiling is spread over frames before the real store opens. The scratch file
// is removed when done.
class SqliteWarmUp {
  public:
    explicit SqliteWarmUp(std::filesystem::path scratch) : scratch_(std::move(scratch)) {}
    ~SqliteWarmUp();
    SqliteWarmUp(const SqliteWarmUp&) = delete;
    SqliteWarmUp& operator=(const SqliteWarmUp&) = delete;

    // The next half statement (prepared, or run); true once all have run (or the scratch
    // database cannot be used).
    bool Step();

  private:
    void finish();

    std::filesystem::path scratch_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;  // prepared, to run on the next call
    const char* tail_ = nullptr;    // the rest of the statements' string being run
    size_t next_ = 0;
    bool done_ = false;
};
