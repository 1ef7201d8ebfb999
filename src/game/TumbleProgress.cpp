// SPDX-License-Identifier: MIT
#include "game/TumbleProgress.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/store/Settings.h"
#include "platform/store/SettingsBatch.h"

// The position is the index used for charges_ and turn_, and the name is part of the saved key, as
// in "tumbleChargemBtnBombUn". Renaming or reordering entries therefore affects existing saves.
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
    stars_.clear();
    for (auto [level, n] : s.Stars())
        if (level >= 0 && n > 0) stars_[level] = std::min(n, kMaxStars);
}

int TumbleProgress::charges(int powerUp) const {
    if (powerUp < 0 || powerUp >= kPowerUpCount) return 0;
    return charges_[static_cast<size_t>(powerUp)];
}

int TumbleProgress::stars(int level) const {
    auto it = stars_.find(level);
    return it == stars_.end() ? 0 : it->second;
}

int TumbleProgress::PowerUpIndex(const std::string& button) {
    for (int i = 0; i < kPowerUpCount; ++i)
        if (kPowerUps[static_cast<size_t>(i)] == button) return i;
    return -1;
}

void TumbleProgress::save(int starsLevel, int stars) {
    SettingsStore& s = Settings::Get();
    // One change: a kill at any moment leaves a level with its own banked score, charges and
    // stars, or the state before it.
    SettingsBatch batch(s);
    s.SetInt(kScoreKey, banked_);
    s.SetInt(kLevelKey, level_);
    for (int i = 0; i < kPowerUpCount; ++i)
        s.SetInt(chargeKey(i), charges_[static_cast<size_t>(i)]);
    s.SetInt(kTurnKey, turn_);
    if (starsLevel >= 0 && stars > 0) s.RaiseStars(starsLevel, stars);
}

void TumbleProgress::CommitWin(int level, int banked, const Charges& charges, int turn, int stars) {
    level = std::max(0, level);
    // A replay of a level already won leaves the way ahead and its banked score as they are.
    if (level >= level_) {
        level_ = mathf::SaturatingAdd(level, 1);
        banked_ = std::max(0, banked);
    }
    for (int i = 0; i < kPowerUpCount; ++i)
        charges_[static_cast<size_t>(i)] = std::max(0, charges[static_cast<size_t>(i)]);
    turn_ = turn >= 0 && turn < kPowerUpCount ? turn : 0;
    stars = std::clamp(stars, 0, kMaxStars);
    if (stars > this->stars(level)) stars_[level] = stars;
    save(level, stars);
}

void TumbleProgress::StartOver() {
    level_ = 0;
    banked_ = 0;
    charges_ = {};
    turn_ = 0;
    save(-1, 0);
}
