// SPDX-License-Identifier: MIT
#include "platform/store/SettingsBatch.h"

#include "platform/store/Settings.h"

SettingsBatch::SettingsBatch() : SettingsBatch(Settings::Get()) {}

SettingsBatch::SettingsBatch(SettingsStore& store) : store_(store) {
    store_.BeginBatch();
}

SettingsBatch::~SettingsBatch() {
    // A failed store is logged by the store and tried again with the next change.
    store_.EndBatch();
}
