// SPDX-License-Identifier: MIT
#include "ui/GameSettings.h"

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/device/Device.h"

// Holds one process-wide privacy address that starts at the built-in default, can be replaced by a
// checked one and is what the browser is sent to.
CP_REGISTER_RESET(GameSettings, &GameSettings::Reset);

namespace {
// Built on first use, so it is ready even for a caller that runs during static initialisation.
std::string& privacyUrl() {
    static std::string url = GameSettings::kDefaultPrivacyUrl;
    return url;
}
}  // namespace

const std::string& GameSettings::PrivacyUrl() {
    return privacyUrl();
}

bool GameSettings::SetPrivacyUrl(const std::string& url) {
    if (!Device::IsOpenableUrl(url)) {
        Log::Warning("privacy address '" + url +
                     "' refused: only http and https addresses are opened");
        return false;
    }
    privacyUrl() = url;
    return true;
}

void GameSettings::Reset() {
    privacyUrl() = kDefaultPrivacyUrl;
}

void GameSettings::OpenPrivacy() {
    Device::OpenURL(PrivacyUrl());
}
