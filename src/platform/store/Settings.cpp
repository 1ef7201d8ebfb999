// SPDX-License-Identifier: MIT
#include "platform/store/Settings.h"

#include "platform/store/MemorySettingsStore.h"

namespace {
// Owns the current store in a static made on first use. Install destroys the previous store,
// ending references from Get; null installs an empty in-memory one.
std::unique_ptr<SettingsStore>& current() {
    static std::unique_ptr<SettingsStore> s = std::make_unique<MemorySettingsStore>();
    return s;
}
}  // namespace

SettingsStore& Settings::Get() {
    return *current();
}
void Settings::Install(std::unique_ptr<SettingsStore> store) {
    current() = store ? std::move(store) : std::make_unique<MemorySettingsStore>();
}
