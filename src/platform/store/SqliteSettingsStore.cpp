// SPDX-License-Identifier: MIT
#include "platform/store/SqliteSettingsStore.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/StoreTableShape.h"

namespace fs = std::filesystem;

namespace {
// RAII for one prepared statement.
struct Stmt {
    // Stays null when preparing fails, which the destructor allows for. Statements must be
    // finalized before close(), because sqlite3_close refuses a connection that still has some.
    sqlite3_stmt* s = nullptr;
    ~Stmt() {
        if (s) sqlite3_finalize(s);
    }
};

// Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY. Without the mask such a code would count as damage.
bool isBusy(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}
// Codes that speak of the place or the disk rather than the contents. The file is then left where
// it is, while codes outside this list and isBusy(), such as SQLITE_NOTADB, make it Unusable and
// get it moved aside.
bool isUnwritable(int rc) {
    rc &= 0xff;
    return rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN || rc == SQLITE_PERM ||
           rc == SQLITE_AUTH || rc == SQLITE_IOERR || rc == SQLITE_FULL;
}

// The connection's message says more than the code's general text, but there may be no connection
// after a failed open, so the code is the fallback.
std::string errorOf(sqlite3* db, int rc) {
    std::string m = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return m.empty() ? sqlite3_errstr(rc) : m;
}

// Runs statements that return no rows of interest; rc is the first failure's code.
int exec(sqlite3* db, const char* sql, std::string& err) {
    // SQLite allocates the message, so it is copied into err and then released with sqlite3_free.
    // On success err keeps what it held.
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        err = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
    }
    return rc;
}

// A file name as a URI path: everything but unreserved characters and '/' escaped.
std::string uriPath(const fs::path& p) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    // The bytes are taken as unsigned so that the shift and isalnum get values from 0 to 255. A
    // '?' (0x3F) becomes "%3F"; left as it is, it would end the path and start the URI's query.
    for (unsigned char c : fs::absolute(p).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Inside the open transaction: the table made on the first run, the runs added, and all but
// the `keep` best removed (ranked as SettingsStore::RanksBefore, the earlier run first on a tie).
bool writeRuns(sqlite3* db, const std::vector<StoredRun>& runs, int keep) {
    const StoreTableShape& shape = StoreTableShape::Runs();
    std::string err;
    if (exec(db, shape.createSql.c_str(), err) != SQLITE_OK) return false;
    for (const StoredRun& r : runs) {
        Stmt st;
        if (sqlite3_prepare_v2(db, "INSERT INTO runs (level, score, date) VALUES (?1, ?2, ?3);", -1,
                               &st.s, nullptr) != SQLITE_OK)
            return false;
        sqlite3_bind_int(st.s, 1, r.level);
        sqlite3_bind_int(st.s, 2, r.score);
        sqlite3_bind_text(st.s, 3, r.date.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st.s) != SQLITE_DONE) return false;
    }
    // Only runs the game can read are ranked and cut: a row it skips never takes a place.
    Stmt prune;
    const std::string valid = "(" + shape.keepRowsWhere + ")";
    const std::string sql = "DELETE FROM runs WHERE " + valid +
                            " AND id NOT IN (SELECT id FROM runs WHERE " + valid +
                            " ORDER BY level DESC, score DESC, id ASC LIMIT ?1);";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &prune.s, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_int(prune.s, 1, keep);
    return sqlite3_step(prune.s) == SQLITE_DONE;
}

// Inside the open transaction: the stars table made on the first won level, and each level's
// stars raised, never lowered.
bool writeStars(sqlite3* db, const std::map<int, int>& stars) {
    std::string err;
    if (exec(db, StoreTableShape::TumbleStars().createSql.c_str(), err) != SQLITE_OK) return false;
    for (auto [level, n] : stars) {
        Stmt st;
        if (sqlite3_prepare_v2(
                db,
                "INSERT INTO tumble_stars (level, stars) VALUES (?1, ?2) "
                "ON CONFLICT(level) DO UPDATE SET stars = max(stars, excluded.stars);",
                -1, &st.s, nullptr) != SQLITE_OK)
            return false;
        sqlite3_bind_int(st.s, 1, level);
        sqlite3_bind_int(st.s, 2, n);
        if (sqlite3_step(st.s) != SQLITE_DONE) return false;
    }
    return true;
}
}  // namespace

SqliteSettingsStore::SqliteSettingsStore(const fs::path& file, int busyMs)
    : file_(file), busyMs_(busyMs) {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    const std::string name = "settings store '" + file_.string() + "'";
    std::string why;
    switch (openWritable(busyMs_, why)) {
        case Verdict::Ok:
            mode_ = Mode::ReadWrite;
            return;
        case Verdict::Busy: {
            // Someone else's store, or ours in another copy of the game: it is fine, only busy.
            close();
            std::string roWhy;
            if (openReadOnly(busyMs_, roWhy)) {
                mode_ = Mode::ReadOnly;
                Log::Warning(name + " is in use by another program (" + why +
                             "); opened it read-only: progress is shown, and changes are kept "
                             "until it can be written");
            } else {
                Log::Error(name + " is in use by another program (" + why +
                           ") and cannot be read now (" + roWhy +
                           "); left it untouched and started with default settings; changes "
                           "are kept until it can be written");
            }
            return;
        }
        case Verdict::Unwritable: {
            close();
            std::string roWhy;
            if (openReadOnly(busyMs_, roWhy)) {
                mode_ = Mode::ReadOnly;
                Log::Warning(name + " cannot be written (" + why + "); read it as it is" +
                             (readNote_.empty() ? "" : ", but " + readNote_) +
                             ": changes made now are not kept");
            } else {
                Log::Error(name + " cannot be created or read (" + why +
                           "); started with default settings, which will not be kept");
            }
            return;
        }
        case Verdict::Unusable:
            break;
    }
    // Unreadable or not a store of ours: keep the old file for inspection and start afresh.
    close();
    fs::path aside;
    std::string moveWhy;
    if (!moveAside(aside, moveWhy)) {
        Log::Error(name + " could not be read (" + why + ") and cannot be moved aside (" + moveWhy +
                   "); started with default settings, which will not be kept");
        return;
    }
    Log::Error(name + " could not be read (" + why + "); moved it to '" + aside.string() +
               "' and started with default settings");
    recovered_ = true;
    std::string again;
    if (openWritable(busyMs_, again) == Verdict::Ok)
        mode_ = Mode::ReadWrite;
    else {
        close();
        Log::Error(name + " cannot be created (" + again + "); settings will not be kept");
    }
}

SqliteSettingsStore::~SqliteSettingsStore() {
    if (!pending_.empty()) flush();
    close();
}

void SqliteSettingsStore::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    mode_ = Mode::Closed;
    if (!privateCopy_.empty()) {
        std::error_code ec;
        fs::remove_all(privateCopy_, ec);
        privateCopy_.clear();
    }
}

// Does not set mode_, and on a verdict other than Ok it can leave db_ open, so the caller must
// call close() before trying anything else.
SqliteSettingsStore::Verdict SqliteSettingsStore::openWritable(int busyMs, std::string& why) {
    int rc = sqlite3_open_v2(file_.string().c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = errorOf(db_, rc);
        return isBusy(rc) ? Verdict::Busy : Verdict::Unwritable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyMs);
    // synchronous=FULL with WAL: a commit is on disk before the write returns.
    rc = exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", why);
    if (rc != SQLITE_OK) {
        if (isBusy(rc)) return Verdict::Busy;
        return isUnwritable(rc) ? Verdict::Unwritable : Verdict::Unusable;
    }
    Verdict v = checkContents(why);
    if (v != Verdict::Ok) return v;
    return Verdict::Ok;
}

bool SqliteSettingsStore::openReadOnly(int busyMs, std::string& why) {
    // A WAL store needs its shared-memory file. In a read-only folder where none can be made,
    // the newest changes may still wait in the journal (a kill before the checkpoint): a
    // private copy of the store and its journal, in a folder of our own, is read in its place.
    // Failing that the file is read as immutable (nobody can write there either), without them.
    enum class Way { Plain, PrivateCopy, Immutable };
    std::error_code ec;
    fs::path wal = file_;
    wal += "-wal";
    const bool journal = fs::file_size(wal, ec) > 0 && !ec;
    readNote_.clear();
    for (Way way : {Way::Plain, Way::PrivateCopy, Way::Immutable}) {
        close();
        std::string name = file_.string();
        int flags = SQLITE_OPEN_READONLY;
        if (way == Way::PrivateCopy) {
            if (!journal) continue;
            fs::path copy;
            std::string copyWhy;
            if (!copyPrivately(copy, copyWhy)) {
                readNote_ = "its newest changes, in '" + wal.string() +
                            "', cannot be read until the folder can be written (" + copyWhy + ")";
                continue;
            }
            name = copy.string();
        } else if (way == Way::Immutable) {
            name = uriPath(file_) + "?immutable=1";
            flags |= SQLITE_OPEN_URI;
            if (journal && readNote_.empty())
                readNote_ = "its newest changes, in '" + wal.string() +
                            "', cannot be read until the folder can be written";
        }
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            why = errorOf(db_, rc);
            continue;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyMs);
        std::string err;
        Verdict v = checkContents(err);
        if (v == Verdict::Ok) {
            mode_ = Mode::ReadOnly;
            if (way != Way::Immutable) readNote_.clear();
            return true;
        }
        why = err;
        if (way == Way::PrivateCopy) {
            // A journal that does not make a sound store is not read; the file alone may be.
            readNote_ = "its newest changes, in '" + wal.string() +
                        "', do not read as a sound "
                        "store (" +
                        err + ") and are left out";
            continue;
        }
        if (v == Verdict::Busy || v == Verdict::Unusable) break;
    }
    close();
    return false;
}

bool SqliteSettingsStore::copyPrivately(fs::path& copy, std::string& why) {
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "clusterpop-store-XXXXXX").string();
    if (ec) {
        why = ec.message();
        return false;
    }
    // mkdtemp makes the folder for this process alone (mode 0700), under a name nobody chose.
    if (!::mkdtemp(tmpl.data())) {
        why = std::strerror(errno);
        return false;
    }
    privateCopy_ = tmpl;
    copy = privateCopy_ / file_.filename();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path from = file_, to = copy;
        from += suffix;
        to += suffix;
        if (*suffix && !fs::exists(from, ec)) continue;
        fs::copy_file(from, to, ec);
        if (ec) {
            why = "copying '" + from.string() + "': " + ec.message();
            fs::remove_all(privateCopy_, ec);
            privateCopy_.clear();
            return false;
        }
    }
    return true;
}

SqliteSettingsStore::Verdict SqliteSettingsStore::checkContents(std::string& why) {
    auto fail = [&](int rc) {
        why = errorOf(db_, rc);
        if (isBusy(rc)) return Verdict::Busy;
        return isUnwritable(rc) ? Verdict::Unwritable : Verdict::Unusable;
    };
    // The full check, not the quick one: the quick check passes a key index that disagrees with
    // its table, and reads and writes through such an index go astray. The store holds a few
    // dozen entries, so the full check costs next to nothing.
    auto integrity = [&](std::string& verdict) {
        Stmt check;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check;", -1, &check.s, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(check.s);
        if (rc != SQLITE_ROW) return rc;
        auto* res = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        verdict = res ? res : "no verdict";
        return SQLITE_OK;
    };
    std::string verdict;
    if (int rc = integrity(verdict); rc != SQLITE_OK) return fail(rc);
    if (verdict != "ok") {
        why = "damaged: " + verdict;
        return Verdict::Unusable;
    }
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly) {
        // A header whose list of free pages is damaged passes the check until the file grows,
        // and the first write that adds a page (a table set aside, a first run) spoils it.
        // One page added in a transaction that is rolled back shows it (found by fuzzing).
        std::string err;
        int rc = exec(db_, "BEGIN IMMEDIATE; CREATE TABLE \"store-probe\" (x);", err);
        std::string probeVerdict = "ok";
        if (rc == SQLITE_OK) rc = integrity(probeVerdict);
        std::string ignored;
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK;", ignored);
        if (rc != SQLITE_OK) {
            if (isBusy(rc)) return Verdict::Busy;
            if (isUnwritable(rc)) {
                why = err.empty() ? errorOf(db_, rc) : err;
                return Verdict::Unwritable;
            }
            why = "damaged: " + (err.empty() ? errorOf(db_, rc) : err);
            return Verdict::Unusable;
        }
        if (probeVerdict != "ok") {
            why = "damaged: " + probeVerdict;
            return Verdict::Unusable;
        }
    }
    // Every table must be one the reads and writes can use: a view, a table without the key
    // columns or with a trigger of another program's would fail its writes for ever.
    int rc = SQLITE_OK;
    for (const StoreTableShape& shape : StoreTableShape::All()) {
        if (shape.ifWrong != StoreTableShape::IfWrong::MoveStoreAside) continue;
        std::string wrong = shape.Check(db_, rc);
        if (rc != SQLITE_OK) return fail(rc);
        if (!wrong.empty()) {
            why = wrong;
            return Verdict::Unusable;
        }
        if (shape.Exists(db_, rc)) continue;
        if (rc != SQLITE_OK) return fail(rc);
        if (readOnly) {
            // Nothing stored yet and nothing can be: an empty store.
            why = "it holds no " + shape.name + " table";
            return Verdict::Unwritable;
        }
        rc = exec(db_, shape.createSql.c_str(), why);
        if (rc != SQLITE_OK) return isBusy(rc) ? Verdict::Busy : Verdict::Unwritable;
    }
    // A table only one feature needs is set aside on its own, so the settings go on.
    for (const StoreTableShape& shape : StoreTableShape::All()) {
        if (shape.ifWrong != StoreTableShape::IfWrong::MoveTableAside) continue;
        std::string wrong = shape.Check(db_, rc);
        if (rc != SQLITE_OK) return fail(rc);
        if (wrong.empty()) {
            unusableTables_.erase(shape.name);
            continue;
        }
        unusableTables_.insert(shape.name);
        if (readOnly) {
            reportOnce(LogLevel::Warning, label() + ": " + wrong +
                                              "; it is left as it is while the store cannot be "
                                              "written, and what it holds is not shown");
            continue;
        }
        std::string aside, moveWhy;
        if (shape.MoveAside(db_, aside, moveWhy)) {
            unusableTables_.erase(shape.name);
            Log::Error(label() + ": " + wrong + "; moved it to the table '" + aside +
                       "' and started a new one; the rest of the store is kept");
            continue;
        }
        int moveRc = sqlite3_extended_errcode(db_);
        if (isBusy(moveRc)) {
            why = moveWhy;
            return Verdict::Busy;
        }
        reportOnce(LogLevel::Error, label() + ": " + wrong + ", and it cannot be moved aside (" +
                                        moveWhy + "); what it holds is neither shown nor added to");
    }
    return Verdict::Ok;
}

std::string SqliteSettingsStore::label() const {
    return "settings store '" + file_.string() + "'";
}

void SqliteSettingsStore::reportOnce(LogLevel level, const std::string& text) {
    if (!reported_.insert(text).second) return;
    Log::Write(level, text);
}

// Changes file names, so the connection must be closed first. On success aside holds the new name;
// on false the main file is still in its place.
bool SqliteSettingsStore::moveAside(fs::path& aside, std::string& why) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::error_code ec;
    // Two recoveries in the same second keep both copies.
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
        fs::path wal = aside, shm = aside;
        wal += "-wal";
        shm += "-shm";
        // All three names must be free, or the copy could be paired with a -wal or -shm file of an
        // earlier one. A second copy with the same stamp gets "-2" at its end.
        if (!fs::exists(aside, ec) && !fs::exists(wal, ec) && !fs::exists(shm, ec)) break;
        if (n > 1000) {
            why = "no free name for the copy";
            return false;
        }
    }
    fs::rename(file_, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // SQLite finds these files by the database's name. A -wal left behind would sit beside the new
    // store, and the moved copy would lack the changes held in it. Their failures do not undo the
    // move of the main file.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file_;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        std::error_code sec;
        if (fs::exists(side, sec)) fs::rename(side, sideAside, sec);
    }
    return true;
}

// ------------------------------------------------------------------ reads

namespace {
// Calls take at most once, since key is unique, and only if the stored kind matches. Otherwise the
// caller's default stands. What take needs must be copied out there, as the statement ends with
// this call.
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
}  // namespace

// Null means that the database has to be asked. A pending deletion is not null, so it hides the
// stored row. The pointer holds only until pending_ changes.
const SqliteSettingsStore::Pending* SqliteSettingsStore::pendingFor(const std::string& key) const {
    auto it = pending_.find(key);
    return it == pending_.end() ? nullptr : &it->second;
}

int SqliteSettingsStore::GetInt(const std::string& key, int def) {
    if (const Pending* p = pendingFor(key)) {
        // A pending value of another kind, or a deletion, gives the default without asking the
        // database, just as the stored row will once it is written.
        auto* v = std::get_if<int>(p);
        return v ? *v : def;
    }
    int v = def;
    readEntry(db_, key, "int", [&](sqlite3_stmt* s) {
        // Only a whole number that fits is taken: column_int would keep the low 32 bits of a
        // larger one and read text as 0.
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) {
            Log::Warning("settings store entry '" + key + "' is not a whole number; ignored");
            return;
        }
        sqlite3_int64 wide = sqlite3_column_int64(s, 0);
        // A stored 3000000000 is read as 2147483647; the comparison with the wide value then
        // differs and brings the warning.
        v = static_cast<int>(std::clamp<sqlite3_int64>(wide, INT_MIN, INT_MAX));
        if (v != wide)
            Log::Warning("settings store entry '" + key + "' " + std::to_string(wide) +
                         " does not fit; read as " + std::to_string(v));
    });
    return v;
}

float SqliteSettingsStore::GetFloat(const std::string& key, float def) {
    if (const Pending* p = pendingFor(key)) {
        auto* v = std::get_if<double>(p);
        return v ? static_cast<float>(*v) : def;
    }
    float v = def;
    readEntry(db_, key, "float", [&](sqlite3_stmt* s) {
        int type = sqlite3_column_type(s, 0);
        // Whole numbers are accepted too, since a float entry may have been stored as one.
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
            Log::Warning("settings store entry '" + key + "' is not a number; ignored");
            return;
        }
        v = static_cast<float>(sqlite3_column_double(s, 0));
    });
    return v;
}

std::string SqliteSettingsStore::GetString(const std::string& key, const std::string& def) {
    if (const Pending* p = pendingFor(key)) {
        auto* v = std::get_if<std::string>(p);
        return v ? *v : def;
    }
    std::string v = def;
    readEntry(db_, key, "string", [&](sqlite3_stmt* s) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        v = t ? t : "";
    });
    return v;
}

// Asks for the key whatever its kind, so it can be true where a Get of another kind gives its
// default. A query that fails counts as no key.
bool SqliteSettingsStore::HasKey(const std::string& key) {
    if (const Pending* p = pendingFor(key)) return !std::holds_alternative<Deleted>(*p);
    if (!db_) return false;
    Stmt st;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM entries WHERE key = ?1;", -1, &st.s, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(st.s) == SQLITE_ROW;
}

// ------------------------------------------------------------------ writes

void SqliteSettingsStore::SetInt(const std::string& key, int v) {
    put(key, v);
}
void SqliteSettingsStore::SetFloat(const std::string& key, float v) {
    // Widening to double is exact, so the same float comes back when GetFloat() narrows it again.
    put(key, static_cast<double>(v));
}
void SqliteSettingsStore::SetString(const std::string& key, const std::string& v) {
    put(key, v);
}
void SqliteSettingsStore::DeleteKey(const std::string& key) {
    // Recorded as a change of its own, because merely dropping the pending value would let the
    // stored row show through again.
    put(key, Deleted{});
}

void SqliteSettingsStore::BeginBatch() {
    ++batchDepth_;
}

bool SqliteSettingsStore::EndBatch() {
    // An end without a begin is ignored, so the depth cannot go below zero.
    if (batchDepth_ == 0) return true;
    // True from an inner end says nothing about storage yet; the outermost end has the real
    // result.
    if (--batchDepth_ > 0) return true;
    return flush();
}

void SqliteSettingsStore::put(const std::string& key, Pending value) {
    // A later change to a key replaces the earlier one, so a batch that sets it to 1, then 2,
    // writes just 2. The setters return nothing: a failed flush() is logged and the value stays
    // here.
    pending_[key] = std::move(value);
    if (batchDepth_ == 0) flush();
}

bool SqliteSettingsStore::flush() {
    if (pending_.empty() && pendingRuns_.empty() && pendingStars_.empty()) return true;
    std::string keys;
    for (auto& [k, v] : pending_) keys += (keys.empty() ? "'" : ", '") + k + "'";
    if (!pendingRuns_.empty()) keys += (keys.empty() ? "" : ", ") + std::string("a finished run");
    if (!pendingStars_.empty()) keys += (keys.empty() ? "" : ", ") + std::string("level stars");
    if (mode_ != Mode::ReadWrite) {
        // The store may have been freed since: try again, briefly, without moving anything.
        std::string why;
        close();
        // Briefly: a change must not stall the game while the store stays busy.
        const int retryMs = std::min(busyMs_, 100);
        if (openWritable(retryMs, why) == Verdict::Ok) {
            mode_ = Mode::ReadWrite;
            Log::Info("settings store '" + file_.string() + "' can be written again");
        } else {
            close();
            std::string roWhy;
            openReadOnly(retryMs, roWhy);
            Log::Error("settings store write of " + keys +
                       " failed: the store cannot be written (" + why +
                       "); kept in memory and tried again with the next change");
            return false;
        }
    }
    std::string err;
    int rc = exec(db_, "BEGIN IMMEDIATE;", err);
    bool ok = rc == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        const Pending& value = it->second;
        Stmt st;
        const char* sql =
            std::holds_alternative<Deleted>(value)
                ? "DELETE FROM entries WHERE key = ?1;"
                : "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;";
        if (sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr) != SQLITE_OK) {
            ok = false;
            break;
        }
        sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (auto* i = std::get_if<int>(&value)) {
            sqlite3_bind_text(st.s, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(st.s, 3, *i);
        } else if (auto* f = std::get_if<double>(&value)) {
            sqlite3_bind_text(st.s, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_double(st.s, 3, *f);
        } else if (auto* s = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(st.s, 2, "string", -1, SQLITE_STATIC);
            sqlite3_bind_text(st.s, 3, s->c_str(), -1, SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(st.s) == SQLITE_DONE;
    }
    // The runs go in a savepoint of their own: a records table that refuses them (a constraint
    // or a trigger the shape check could not see) must not hold back the settings with them.
    std::string runsWhy;
    if (ok && !pendingRuns_.empty()) {
        if (unusableTables_.count(StoreTableShape::Runs().name)) {
            runsWhy = "the runs table has the wrong shape";
        } else {
            ok = exec(db_, "SAVEPOINT runs;", err) == SQLITE_OK;
            if (ok && !writeRuns(db_, pendingRuns_, runsKept_)) {
                int runsRc = sqlite3_extended_errcode(db_);
                // Out of room or busy: nothing is the records' own fault; all is tried again.
                if (isBusy(runsRc) || isUnwritable(runsRc))
                    ok = false;
                else
                    runsWhy = sqlite3_errmsg(db_);
                std::string ignored;
                if (ok) exec(db_, "ROLLBACK TO runs;", ignored);
            }
            if (ok) ok = exec(db_, "RELEASE runs;", err) == SQLITE_OK;
        }
    }
    // The stars likewise: a stars table that refuses them must not hold back the won level's
    // result and charges, which are the player's progress.
    std::string starsWhy;
    if (ok && !pendingStars_.empty()) {
        if (unusableTables_.count(StoreTableShape::TumbleStars().name)) {
            starsWhy = "the tumble_stars table has the wrong shape";
        } else {
            ok = exec(db_, "SAVEPOINT stars;", err) == SQLITE_OK;
            if (ok && !writeStars(db_, pendingStars_)) {
                int starsRc = sqlite3_extended_errcode(db_);
                if (isBusy(starsRc) || isUnwritable(starsRc))
                    ok = false;
                else
                    starsWhy = sqlite3_errmsg(db_);
                std::string ignored;
                if (ok) exec(db_, "ROLLBACK TO stars;", ignored);
            }
            if (ok) ok = exec(db_, "RELEASE stars;", err) == SQLITE_OK;
        }
    }
    if (ok) ok = exec(db_, "COMMIT;", err) == SQLITE_OK;
    if (!ok) {
        std::string why = sqlite3_errmsg(db_);
        std::string ignored;
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK;", ignored);
        Log::Error("settings store write of " + keys + " failed: " + why +
                   "; kept in memory and tried again with the next change");
        return false;
    }
    if (!runsWhy.empty()) {
        // Reported once and dropped: a run queued again would fail again with every change.
        std::string runs;
        for (const StoredRun& r : pendingRuns_)
            runs += (runs.empty() ? "" : ", ") + std::string("level ") + std::to_string(r.level) +
                    " with " + std::to_string(r.score);
        Log::Error(label() + ": the finished run (" + runs + ") could not be recorded (" + runsWhy +
                   "); the other changes were saved");
    }
    if (!starsWhy.empty())
        Log::Error(label() + ": the stars of a won level could not be recorded (" + starsWhy +
                   "); the other changes were saved");
    pending_.clear();
    pendingRuns_.clear();
    pendingStars_.clear();
    return true;
}

void SqliteSettingsStore::AddRun(const StoredRun& run, int keep) {
    pendingRuns_.push_back(run);
    // The latest keep applies to all runs, pending and stored. A negative one becomes 0, as it
    // would lift the limit in SQL and turn into a huge size in Runs().
    runsKept_ = std::max(0, keep);
    if (batchDepth_ == 0) flush();
}

std::vector<StoredRun> SqliteSettingsStore::Runs() {
    std::vector<StoredRun> out;
    Stmt st;
    const StoreTableShape& shape = StoreTableShape::Runs();
    const std::string sql =
        "SELECT id, level, score, date, (" + shape.keepRowsWhere + ") FROM runs ORDER BY id;";
    // No table yet is no run yet; one of the wrong shape shows none.
    if (db_ && !unusableTables_.count(shape.name) &&
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st.s) == SQLITE_ROW) {
            // Rows come from outside the game as well (an old version, a hand edit): one it
            // could not have written is skipped, never read as a wrapped or made-up number.
            if (sqlite3_column_int(st.s, 4) != 1) {
                sqlite3_int64 id = sqlite3_column_int64(st.s, 0);
                auto shown = [&](int col) {
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, col));
                    std::string v = t ? t : "null";
                    return v.size() > 40 ? v.substr(0, 40) + "..." : v;
                };
                if (warnedRuns_.insert(id).second)
                    Log::Warning(label() + ": the finished run " + std::to_string(id) + " (level " +
                                 shown(1) + ", score " + shown(2) +
                                 ") is not one the game can have recorded; skipped");
                continue;
            }
            auto* d = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 3));
            out.push_back({sqlite3_column_int(st.s, 1), sqlite3_column_int(st.s, 2), d ? d : ""});
        }
    }
    // Runs that could not be written yet count as well.
    out.insert(out.end(), pendingRuns_.begin(), pendingRuns_.end());
    std::stable_sort(out.begin(), out.end(), SettingsStore::RanksBefore);
    if (out.size() > static_cast<size_t>(runsKept_)) out.resize(runsKept_);
    return out;
}

void SqliteSettingsStore::RaiseStars(int level, int stars) {
    int& kept = pendingStars_[level];
    kept = std::max(kept, stars);
    if (batchDepth_ == 0) flush();
}

std::map<int, int> SqliteSettingsStore::Stars() {
    std::map<int, int> out;
    Stmt st;
    const StoreTableShape& shape = StoreTableShape::TumbleStars();
    // Only rows the game can have written: a hand-edited count is never read as stars.
    const std::string sql =
        "SELECT level, stars FROM tumble_stars WHERE " + shape.keepRowsWhere + ";";
    // No table yet is no level won yet; one of the wrong shape shows none.
    if (db_ && !unusableTables_.count(shape.name) &&
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st.s) == SQLITE_ROW)
            out[sqlite3_column_int(st.s, 0)] = sqlite3_column_int(st.s, 1);
    }
    // Stars that could not be written yet count as well.
    for (auto [level, n] : pendingStars_) out[level] = std::max(out[level], n);
    return out;
}
