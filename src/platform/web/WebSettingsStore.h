// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"

// The settings store of the browser: the same SQLite store, on a folder the page keeps in
// IndexedDB. The browser's file system lives in memory until it is written back, so every
// write here is followed by a write-back: a reload, a closed tab or a tab killed right after a
// win keeps what was written. A batch of writes is written back once, after its end.
class WebSettingsStore : public SettingsStore {
  public:
    explicit WebSettingsStore(std::unique_ptr<SettingsStore> inner) : inner_(std::move(inner)) {}

    int GetInt(const std::string& key, int def) override { return inner_->GetInt(key, def); }
    float GetFloat(const std::string& key, float def) override {
        return inner_->GetFloat(key, def);
    }
    std::string GetString(const std::string& key, const std::string& def) override {
        return inner_->GetString(key, def);
    }
    bool HasKey(const std::string& key) override { return inner_->HasKey(key); }
    void SetInt(const std::string& key, int v) override;
    void SetFloat(const std::string& key, float v) override;
    void SetString(const std::string& key, const std::string& v) override;
    void DeleteKey(const std::string& key) override;
    // A finished run is a write like any other: written back unless a batch is open.
    void AddRun(const StoredRun& run, int keep) override;
    std::vector<StoredRun> Runs() override { return inner_->Runs(); }
    void RaiseStars(int level, int stars) override;
    std::map<int, int> Stars() override { return inner_->Stars(); }
    // A batch is written back once, when its outermost end has stored it.
    void BeginBatch() override;
    bool EndBatch() override;

  private:
    void written();
    std::unique_ptr<SettingsStore> inner_;
    int batchDepth_ = 0;
};
