// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

// The durable store: settings.db in the data folder, the table `entries(key, kind, value)` and,
// from the first finished run on, `runs(id, level, score, date)`, from the first won Tumble
// level on, `tumble_stars(level, stars)`,
// WAL journal, and every write (or batch of writes) its own transaction synced to disk before
// it returns, so a kill at any moment loses nothing already written and never splits a batch.
//
// Opening tells apart what can go wrong:
// - a file that fails the integrity check, or whose `entries` is not a table of the right shape,
//   or whose `tumble_stars` is not a table of the right shape,
//   is moved aside (settings.db.corrupt-<time>, never over an earlier copy), reported in the log,
//   and a new store is started on defaults;
// - another table of the wrong shape (see StoreTableShape: `runs`, say, made by another program,
//   or a view, or with a trigger) is renamed aside inside the file and a new one made, with a
//   line in the log; the settings go on;
// - a store held by another program is waited for a bounded time, then opened read-only (or not
//   at all if it cannot even be read) and left where it is;
// - a store that cannot be written (a read-only folder) is read, with the changes a kill left in
//   its journal (through a private copy when the folder allows no shared-memory file).
// While the store cannot be written, changes are kept in memory, read back from there, logged
// as not saved, and written with the next change once the store can be written again.
class SqliteSettingsStore : public SettingsStore {
  public:
    // busyMs bounds the wait for a store held by another program.
    explicit SqliteSettingsStore(const std::filesystem::path& file, int busyMs = 2000);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int GetInt(const std::string& key, int def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetInt(const std::string& key, int v) override;
    void SetFloat(const std::string& key, float v) override;
    void SetString(const std::string& key, const std::string& v) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void BeginBatch() override;
    bool EndBatch() override;
    void AddRun(const StoredRun& run, int keep) override;
    std::vector<StoredRun> Runs() override;
    void RaiseStars(int level, int stars) override;
    std::map<int, int> Stars() override;

    bool recoveredFromCorruption() const { return recovered_; }
    // False while changes cannot be written to the file (held by another program, read-only).
    bool writable() const { return mode_ == Mode::ReadWrite; }
    // Changes not yet on disk.
    size_t unsavedChanges() const { return pending_.size(); }

  private:
    enum class Mode { ReadWrite, ReadOnly, Closed };
    enum class Verdict { Ok, Busy, Unwritable, Unusable };
    struct Deleted {};
    using Pending = std::variant<Deleted, int, double, std::string>;

    Verdict openWritable(int busyMs, std::string& why);
    bool openReadOnly(int busyMs, std::string& why);
    Verdict checkContents(std::string& why);
    bool moveAside(std::filesystem::path& aside, std::string& why);
    void close();
    void put(const std::string& key, Pending value);
    bool flush();
    const Pending* pendingFor(const std::string& key) const;
    std::string label() const;
    // Logs a line unless this store has logged it before (checks run at every reopening).
    void reportOnce(LogLevel level, const std::string& text);
    bool copyPrivately(std::filesystem::path& copy, std::string& why);

    std::filesystem::path file_;
    int busyMs_;
    sqlite3* db_ = nullptr;
    Mode mode_ = Mode::Closed;
    bool recovered_ = false;
    int batchDepth_ = 0;
    std::map<std::string, Pending> pending_;
    // Runs not yet on disk, and how many the table keeps.
    std::vector<StoredRun> pendingRuns_;
    int runsKept_ = 10;
    // Tables of the wrong shape that could not be set aside: neither read nor written.
    std::set<std::string> unusableTables_;
    std::set<std::string> reported_;
    std::set<long long> warnedRuns_;
    // A private copy of a read-only store and its journal, read in its place (removed on close).
    std::filesystem::path privateCopy_;
    // Why the store as read may lack its latest changes; said with the read-only warning.
    std::string readNote_;
    // Stars not yet on disk, by level index.
    std::map<int, int> pendingStars_;
};
