// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/store/SettingsStore.h"

// The store the game uses. Until one is installed it is an in-memory store.
class Settings {
  public:
    static SettingsStore& Get();
    static void Install(std::unique_ptr<SettingsStore> store);
};
