#pragma once
#include <memory>
#include <string>

// The key-value settings store: integer, float and string entries by key.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual int GetInt(const std::string& key, int def) = 0;
    virtual float GetFloat(const std::string& key, float def) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def) = 0;
    virtual void SetInt(const std::string& key, int v) = 0;
    virtual void SetFloat(const std::string& key, float v) = 0;
    virtual void SetString(const std::string& key, const std::string& v) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes between BeginBatch and the matching EndBatch are stored together or not at all
    // (batches nest; the outermost end stores them). EndBatch is false if they were not stored.
    // SettingsBatch is the way to use them.
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return true; }
};
