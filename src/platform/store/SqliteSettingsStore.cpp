#include "platform/store/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {
// RAII for one prepared statement.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() {
        if (s) sqlite3_finalize(s);
    }
};

bool exec(sqlite3* db, const char* sql, std::string& err) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        err = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}
}  // namespace

SqliteSettingsStore::SqliteSettingsStore(const fs::path& file) : file_(file) {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (open()) return;
    // Unreadable or not a store of ours: keep the old file for inspection and start afresh.
    close();
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file_;
    aside += ".corrupt-" + std::to_string(stamp);
    fs::rename(file_, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file_;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
    }
    Log::Error("settings store '" + file_.string() + "' could not be read; moved it to '" +
               aside.string() + "' and started with default settings");
    recovered_ = true;
    if (!open())
        Log::Error("settings store '" + file_.string() +
                   "' cannot be created; settings will not be kept");
}

SqliteSettingsStore::~SqliteSettingsStore() {
    close();
}

void SqliteSettingsStore::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteSettingsStore::open() {
    int rc = sqlite3_open_v2(file_.string().c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_, 2000);
    std::string err;
    // synchronous=FULL with WAL: a commit is on disk before the write returns.
    if (!exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", err)) return false;
    if (!exec(db_,
              "CREATE TABLE IF NOT EXISTS entries ("
              " key TEXT PRIMARY KEY,"
              " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
              " value NOT NULL);",
              err))
        return false;
    // The full check, not the quick one: the quick check passes a key index that disagrees with
    // its table, and reads and writes through such an index go astray. The store holds a few
    // dozen entries, so the full check costs next to nothing.
    Stmt check;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check;", -1, &check.s, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_step(check.s) != SQLITE_ROW) return false;
    auto* res = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
    if (!res || std::string(res) != "ok") return false;
    Stmt probe;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM entries LIMIT 1;", -1, &probe.s,
                           nullptr) != SQLITE_OK)
        return false;
    int step = sqlite3_step(probe.s);
    return step == SQLITE_ROW || step == SQLITE_DONE;
}

namespace {
template <class F>
bool readEntry(sqlite3* db, const std::string& key, const char* kind, F take) {
    if (!db) return false;
    Stmt st;
    if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1 AND kind = ?2;", -1, &st.s,
                           nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st.s, 2, kind, -1, SQLITE_STATIC);
    int rc = sqlite3_step(st.s);
    if (rc == SQLITE_ROW) {
        take(st.s);
        return true;
    }
    if (rc != SQLITE_DONE)
        Log::Error(std::string("settings store read of '") + key +
                   "' failed: " + sqlite3_errmsg(db));
    return false;
}

template <class B>
void writeEntry(sqlite3* db, const std::string& key, const char* kind, B bind) {
    if (!db) return;
    Stmt st;
    const char* sql =
        "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;";
    if (sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr) != SQLITE_OK) {
        Log::Error(std::string("settings store write of '") + key +
                   "' failed: " + sqlite3_errmsg(db));
        return;
    }
    sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st.s, 2, kind, -1, SQLITE_STATIC);
    bind(st.s);
    if (sqlite3_step(st.s) != SQLITE_DONE)
        Log::Error(std::string("settings store write of '") + key +
                   "' failed: " + sqlite3_errmsg(db));
}
}  // namespace

int SqliteSettingsStore::GetInt(const std::string& key, int def) {
    int v = def;
    readEntry(db_, key, "int", [&](sqlite3_stmt* s) { v = sqlite3_column_int(s, 0); });
    return v;
}

float SqliteSettingsStore::GetFloat(const std::string& key, float def) {
    float v = def;
    readEntry(db_, key, "float",
              [&](sqlite3_stmt* s) { v = static_cast<float>(sqlite3_column_double(s, 0)); });
    return v;
}

std::string SqliteSettingsStore::GetString(const std::string& key, const std::string& def) {
    std::string v = def;
    readEntry(db_, key, "string", [&](sqlite3_stmt* s) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        v = t ? t : "";
    });
    return v;
}

void SqliteSettingsStore::SetInt(const std::string& key, int v) {
    writeEntry(db_, key, "int", [v](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, v); });
}

void SqliteSettingsStore::SetFloat(const std::string& key, float v) {
    writeEntry(db_, key, "float", [v](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, v); });
}

void SqliteSettingsStore::SetString(const std::string& key, const std::string& v) {
    writeEntry(db_, key, "string",
               [&v](sqlite3_stmt* s) { sqlite3_bind_text(s, 3, v.c_str(), -1, SQLITE_TRANSIENT); });
}

bool SqliteSettingsStore::HasKey(const std::string& key) {
    if (!db_) return false;
    Stmt st;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM entries WHERE key = ?1;", -1, &st.s, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(st.s) == SQLITE_ROW;
}

void SqliteSettingsStore::DeleteKey(const std::string& key) {
    if (!db_) return;
    Stmt st;
    if (sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE key = ?1;", -1, &st.s, nullptr) !=
        SQLITE_OK)
        return;
    sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st.s);
}
