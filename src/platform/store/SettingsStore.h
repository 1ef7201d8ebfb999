// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

// One finished run of the player's: the level reached, the banked score, and when it ended.
struct StoredRun {
    int level = 0;
    int score = 0;
    std::string date;
    bool operator==(const StoredRun&) const = default;
};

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

    // Finished runs, kept apart from the entries: adding one keeps the `keep` best (the highest
    // level, then the highest score, then the earlier run). An added run is stored with the
    // batch around it, if any. Runs() lists them best first.
    virtual void AddRun(const StoredRun& run, int keep) = 0;
    virtual std::vector<StoredRun> Runs() = 0;
    // The order of Runs(): whether `a` ranks before `b` (ties keep the order they came in).
    static bool RanksBefore(const StoredRun& a, const StoredRun& b) {
        return a.level != b.level ? a.level > b.level : a.score > b.score;
    }

    // Tumble's best stars by level index, in a table of their own. RaiseStars never lowers what
    // is stored (a worse result of a replay keeps the best), and is stored with the batch around
    // it, if any.
    virtual void RaiseStars(int level, int stars) = 0;
    virtual std::map<int, int> Stars() = 0;
};
