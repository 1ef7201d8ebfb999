// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/SettingsStore.h"

// In-memory store for tests and tools. Reading an entry of another kind gives the default,
// as the SQLite store does. It remembers which keys each change (a write, or a batch) held.
class MemorySettingsStore : public SettingsStore {
  public:
    using Value = std::variant<int, float, std::string>;
    int GetInt(const std::string& key, int def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetInt(const std::string& key, int v) override { write(key, v); }
    void SetFloat(const std::string& key, float v) override { write(key, v); }
    void SetString(const std::string& key, const std::string& v) override { write(key, v); }
    bool HasKey(const std::string& key) override { return entries_.count(key) != 0; }
    void DeleteKey(const std::string& key) override { entries_.erase(key); }
    void BeginBatch() override { ++depth_; }
    void AddRun(const StoredRun& run, int keep) override;
    std::vector<StoredRun> Runs() override { return runs_; }
    void RaiseStars(int level, int stars) override;
    std::map<int, int> Stars() override { return stars_; }
    bool EndBatch() override;
    int writes() const { return writes_; }
    const std::map<std::string, Value>& entries() const { return entries_; }
    // The keys written by each of the latest changes, oldest first (a bounded list).
    const std::vector<std::set<std::string>>& changes() const { return changes_; }

  private:
    void write(const std::string& key, Value v);
    std::map<std::string, Value> entries_;
    int writes_ = 0;
    int depth_ = 0;
    std::set<std::string> open_;
    std::vector<std::set<std::string>> changes_;
    std::vector<StoredRun> runs_;
    std::map<int, int> stars_;
};
