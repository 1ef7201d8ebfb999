// SPDX-License-Identifier: MIT
#pragma once
#include "platform/store/SettingsStore.h"

// Values that belong together (a won level and its banked score) written as one change: the
// writes made while it lives reach the store at once when it ends, or none do.
class SettingsBatch {
  public:
    // The store the game uses (Settings::Get()).
    SettingsBatch();
    explicit SettingsBatch(SettingsStore& store);
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

  private:
    SettingsStore& store_;
};
