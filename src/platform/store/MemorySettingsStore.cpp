#include "platform/store/MemorySettingsStore.h"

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
