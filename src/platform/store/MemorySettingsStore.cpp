// SPDX-License-Identifier: MIT
#include "platform/store/MemorySettingsStore.h"

#include <algorithm>

// Keeps entries, runs and stars in memory. Entry and star writes collect their keys in one open
// set, which EndBatch moves to the change list; outside a batch each such write closes its set at
// once. Added runs count as writes but leave no key there.
int MemorySettingsStore::GetInt(const std::string& key, int def) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}

float MemorySettingsStore::GetFloat(const std::string& key, float def) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

std::string MemorySettingsStore::GetString(const std::string& key, const std::string& def) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}

void MemorySettingsStore::write(const std::string& key, Value v) {
    entries_[key] = std::move(v);
    ++writes_;
    open_.insert(key);
    if (depth_ == 0) EndBatch();
}

// From depth 2 this drops to 1 and records nothing; at depth 0, as when write calls it, the
// decrement is skipped.
bool MemorySettingsStore::EndBatch() {
    if (depth_ > 0 && --depth_ > 0) return true;
    if (open_.empty()) return true;
    // Tools write many thousands of times; the latest changes are what tests look at.
    if (changes_.size() >= 256) changes_.erase(changes_.begin(), changes_.begin() + 128);
    changes_.push_back(std::move(open_));
    // A moved-from set has unspecified contents, so it is emptied before reuse.
    open_.clear();
    return true;
}

void MemorySettingsStore::AddRun(const StoredRun& run, int keep) {
    runs_.push_back(run);
    // The new run was appended last, so the stable sort puts it behind its equals.
    std::stable_sort(runs_.begin(), runs_.end(), SettingsStore::RanksBefore);
    if (runs_.size() > static_cast<size_t>(std::max(0, keep))) runs_.resize(std::max(0, keep));
    ++writes_;
}

void MemorySettingsStore::RaiseStars(int level, int stars) {
    // A level not yet stored starts at 0.
    int& kept = stars_[level];
    kept = std::max(kept, stars);
    ++writes_;
    open_.insert("stars");
    if (depth_ == 0) EndBatch();
}
