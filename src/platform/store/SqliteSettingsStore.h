// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/store/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

// The durable store: settings.db in the data folder, the table `entries(key, kind, value)` and,
// from the first finished run on, `runs(id, level, score, date)`,
// WAL journal, and every write (or batch of writes) its own transaction synced to disk before
// it returns, so a kill at any moment loses nothing already written and never splits a batch.
//
// Opening tells apart what can go wrong:
// - a file that fails the integrity check, or whose `entries` is not a table of the right shape,
//   is moved aside (settings.db.corrupt-<time>, never over an earlier copy), reported in the log,
//   and a new store is started on defaults;
// - a store held by another program is waited for a bounded time, then opened read-only (or not
//   at all if it cannot even be read) and left where it is;
// - a store that cannot be written (a read-only folder) is read.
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
};
