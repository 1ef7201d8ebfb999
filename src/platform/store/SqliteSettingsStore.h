#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

// The durable store: settings.db in the data folder, one table `entries(key, kind, value)`,
// WAL journal, and every write its own transaction synced to disk before it returns, so a
// kill at any moment loses nothing already written. A file that cannot be opened or read as
// such a store is moved aside (settings.db.corrupt-<time>), reported in the log, and a new
// store is started on defaults.
class SqliteSettingsStore : public SettingsStore {
  public:
    explicit SqliteSettingsStore(const std::filesystem::path& file);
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
    bool recoveredFromCorruption() const { return recovered_; }

  private:
    bool open();
    void close();
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool recovered_ = false;
};
