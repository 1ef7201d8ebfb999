#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/store/SettingsStore.h"

// In-memory store for tests and tools. Reading an entry of another kind gives the default,
// as the SQLite store does.
class MemorySettingsStore : public SettingsStore {
  public:
    using Value = std::variant<int, float, std::string>;
    int GetInt(const std::string& key, int def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetInt(const std::string& key, int v) override {
        entries_[key] = v;
        ++writes_;
    }
    void SetFloat(const std::string& key, float v) override {
        entries_[key] = v;
        ++writes_;
    }
    void SetString(const std::string& key, const std::string& v) override {
        entries_[key] = v;
        ++writes_;
    }
    bool HasKey(const std::string& key) override { return entries_.count(key) != 0; }
    void DeleteKey(const std::string& key) override { entries_.erase(key); }
    int writes() const { return writes_; }
    const std::map<std::string, Value>& entries() const { return entries_; }

  private:
    std::map<std::string, Value> entries_;
    int writes_ = 0;
};
