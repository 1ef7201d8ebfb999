// SPDX-License-Identifier: MIT
#include "platform/store/SqliteWarmUp.h"

#include <sqlite3.h>

#include <iterator>
#include <system_error>

namespace {
// The settings store's kinds of statement, in the order it first runs them, the simplest
// first: each compiles a part of what the next needs.
const char* const kStatements[] = {
    "SELECT 1;",
    "PRAGMA user_version;",
    "PRAGMA journal_mode=WAL;",
    "PRAGMA synchronous=FULL;",
    "PRAGMA integrity_check;",
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, kind INTEGER, value BLOB);",
    "SELECT type, sql FROM sqlite_master WHERE name = 'entries' COLLATE NOCASE;",
    "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('entries');",
    "BEGIN IMMEDIATE; INSERT INTO entries (key, kind, value) VALUES ('k', 1, 'v') "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value; COMMIT;",
    "SELECT value FROM entries WHERE key = 'k' AND kind = 1;",
};
}  // namespace

SqliteWarmUp::~SqliteWarmUp() {
    finish();
}

bool SqliteWarmUp::Step() {
    if (done_) return true;
    if (!db_) {
        std::error_code ec;
        std::filesystem::create_directories(scratch_.parent_path(), ec);
        if (sqlite3_open_v2(scratch_.string().c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            finish();
            return true;
        }
        return false;
    }
    // Prepared in one call, run in the next: each half compiles its own part of SQLite. A
    // failing statement only means less compiled ahead; the real store says what fails.
    if (stmt_) {
        while (sqlite3_step(stmt_) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return false;
    }
    while (!tail_ || !*tail_) {
        if (next_ >= std::size(kStatements)) {
            finish();
            return true;
        }
        tail_ = kStatements[next_++];
    }
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(db_, tail_, -1, &stmt_, &rest) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        rest = nullptr;  // the rest of a failing string is skipped
    }
    tail_ = rest;
    return false;
}

void SqliteWarmUp::finish() {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    done_ = true;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(scratch_.string() + suffix, ec);
}
