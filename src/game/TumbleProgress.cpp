// SPDX-License-Identifier: MIT
#include "game/TumbleProgress.h"

#include <algorithm>
#include <limits>

#include "platform/core/Math.h"
#include "platform/store/Settings.h"
#include "platform/store/SettingsBatch.h"

const std::array<std::string, TumbleProgress::kPowerUpCount> TumbleProgress::kPowerUps = {
    "mBtnBomb", "mBtnFresh", "mBtnSame", "mBtnAll"};

namespace {
const char* const kLevelKey = "tumbleLevelUn";
const char* const kScoreKey = "tumbleScoreUn";
const char* const kTurnKey = "tumbleTurnUn";
std::string chargeKey(int i) {
    return "tumbleCharge" + TumbleProgress::kPowerUps[static_cast<size_t>(i)] + "Un";
}
}  // namespace

void TumbleProgress::Load() {
    SettingsStore& s = Settings::Get();
    // A damaged store can hold anything: never start below the first level or with debts.
    level_ = std::max(0, s.GetInt(kLevelKey, 0));
    banked_ = std::max(0, s.GetInt(kScoreKey, 0));
    for (int i = 0; i < kPowerUpCount; ++i)
        charges_[static_cast<size_t>(i)] = std::max(0, s.GetInt(chargeKey(i), 0));
    turn_ = s.GetInt(kTurnKey, 0);
    if (turn_ < 0 || turn_ >= kPowerUpCount) turn_ = 0;
}

int TumbleProgress::charges(int powerUp) const {
    if (powerUp < 0 || powerUp >= kPowerUpCount) return 0;
    return charges_[static_cast<size_t>(powerUp)];
}

int TumbleProgress::PowerUpIndex(const std::string& button) {
    for (int i = 0; i < kPowerUpCount; ++i)
        if (kPowerUps[static_cast<size_t>(i)] == button) return i;
    return -1;
}

void TumbleProgress::save() {
    SettingsStore& s = Settings::Get();
    // One change: a kill at any moment leaves a level with its own banked score and charges.
    SettingsBatch batch(s);
    s.SetInt(kScoreKey, banked_);
    s.SetInt(kLevelKey, level_);
    for (int i = 0; i < kPowerUpCount; ++i)
        s.SetInt(chargeKey(i), charges_[static_cast<size_t>(i)]);
    s.SetInt(kTurnKey, turn_);
}

void TumbleProgress::Won(int nextLevel, int banked) {
    level_ = std::max(0, nextLevel);
    banked_ = std::max(0, banked);
    save();
}

void TumbleProgress::StartOver() {
    level_ = 0;
    banked_ = 0;
    save();
}

bool TumbleProgress::TakeCharge(int powerUp) {
    if (charges(powerUp) <= 0) return false;
    --charges_[static_cast<size_t>(powerUp)];
    save();
    return true;
}

void TumbleProgress::ReturnCharge(int powerUp) {
    if (powerUp < 0 || powerUp >= kPowerUpCount) return;
    auto& c = charges_[static_cast<size_t>(powerUp)];
    if (c < std::numeric_limits<int>::max()) ++c;
    save();
}

int TumbleProgress::Earn(int count) {
    int got = turn_;
    if (count <= 0) return got;
    // A charge count from the store may already be the largest: it stays there.
    int& charges = charges_[static_cast<size_t>(got)];
    charges = mathf::SaturatingAdd(charges, count);
    turn_ = (turn_ + 1) % kPowerUpCount;
    save();
    return got;
}
