// SPDX-License-Identifier: MIT
#include "player/PlayerData.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/store/Settings.h"
#include "platform/store/SettingsBatch.h"

// Keeps the player's values in memory and in step with the settings store. I() builds the record
// and loads it on first use; the setters go through setInt or setFloat, which change the field,
// write its key and then raise its event. Load fills the fields through the checks of readInt and
// readFloat and raises no events. Save writes every field in one batch, whether changed or not.
CP_REGISTER_RESET(PlayerData, &PlayerData::ResetForTests);

std::unique_ptr<PlayerData> PlayerData::i;

PlayerData& PlayerData::I() {
    if (!i) {
        i = std::make_unique<PlayerData>();
        i->Load();
    }
    return *i;
}

// A reference taken from an earlier I() dangles after this, so callers must ask I() again.
void PlayerData::ResetForTests() {
    i.reset();
}

// The starting values equal the defaults that Load passes. Each string ending in Un is the store
// key of its field: changing one makes a value already saved under the old key unreachable.
PlayerData::PlayerData()
    : currLevel(0),
      score(0),
      scoreTemp(0),
      musicOn(1),
      vibrateOn(1),
      guide(0),
      silverCoin(0.0f),
      goldCoin(0.0f),
      diamond(0.0f),
      achieveStep(0),
      novice(0),
      eliCount(0),
      currLevelUn("currLevelUn"),
      scoreUn("scoreUn"),
      scoreTempUn("scoreTempUn"),
      musicOnUn("musicOnUn"),
      vibrateOnUn("vibrateOnUn"),
      guideUn("guideUn"),
      silverCoinUn("silverCoinUn"),
      goldCoinUn("goldCoinUn"),
      diamondUn("diamondUn"),
      achieveStepUn("achieveStepUn"),
      noviceUn("noviceUn"),
      eliCountUn("eliCountUn") {}

namespace {
// Stored values come from outside the game (an old version, a hand edit, a damaged copy): one
// of another kind, or out of the range the game works with, is replaced with a warning.
int readInt(SettingsStore& s, const std::string& key, int def, int lo, int hi) {
    int v = s.GetInt(key, def);
    // The first read cannot tell a stored value equal to the default from one of another kind, so
    // a second read uses another default. With default 0, a stored 0 gives 0 both times, but a
    // stored text gives 0 and then 1. For INT_MAX the second default goes down, as adding one
    // would overflow.
    if (v == def && s.HasKey(key) && s.GetInt(key, def == INT_MAX ? def - 1 : def + 1) != v) {
        // Present, but not as an integer: the store gives the default for another kind.
        Log::Warning("stored " + key + " is not a whole number; using " + std::to_string(def));
        return def;
    }
    // A stored -5 with a lower bound of 0 becomes 0. The correction is in memory only: the store
    // keeps the old value until the key is next written.
    if (v < lo || v > hi) {
        int c = std::clamp(v, lo, hi);
        Log::Warning("stored " + key + " " + std::to_string(v) + " is out of range; using " +
                     std::to_string(c));
        return c;
    }
    return v;
}

float readFloat(SettingsStore& s, const std::string& key, float def) {
    float v = s.GetFloat(key, def);
    // The same second read as in readInt. A stored NaN equals nothing, not even the default, so it
    // is left to the isfinite test.
    bool otherKind = v == def && s.HasKey(key) && s.GetFloat(key, def + 1.0f) != v;
    if (otherKind || !std::isfinite(v)) {
        Log::Warning("stored " + key + " is not a finite number; using " + std::to_string(def));
        return def;
    }
    return v;
}
}  // namespace

// The level, both scores and eliCount may not be negative. The other integers accept the whole int
// range, so for them only a value of another kind is replaced.
void PlayerData::Load() {
    SettingsStore& s = Settings::Get();
    currLevel = readInt(s, currLevelUn, 0, 0, INT_MAX);
    score = readInt(s, scoreUn, 0, 0, INT_MAX);
    scoreTemp = readInt(s, scoreTempUn, 0, 0, INT_MAX);
    musicOn = readInt(s, musicOnUn, 1, INT_MIN, INT_MAX);
    vibrateOn = readInt(s, vibrateOnUn, 1, INT_MIN, INT_MAX);
    guide = readInt(s, guideUn, 0, INT_MIN, INT_MAX);
    silverCoin = readFloat(s, silverCoinUn, 0.0f);
    goldCoin = readFloat(s, goldCoinUn, 0.0f);
    diamond = readFloat(s, diamondUn, 0.0f);
    achieveStep = readInt(s, achieveStepUn, 0, INT_MIN, INT_MAX);
    novice = readInt(s, noviceUn, 0, INT_MIN, INT_MAX);
    eliCount = readInt(s, eliCountUn, 0, 0, INT_MAX);
}

void PlayerData::Save() {
    SettingsStore& s = Settings::Get();
    // Lives to the end of the function, so all the writes below fall within it.
    SettingsBatch batch(s);
    s.SetInt(currLevelUn, currLevel);
    s.SetInt(scoreUn, score);
    s.SetInt(scoreTempUn, scoreTemp);
    s.SetInt(musicOnUn, musicOn);
    s.SetInt(vibrateOnUn, vibrateOn);
    s.SetInt(guideUn, guide);
    s.SetFloat(silverCoinUn, silverCoin);
    s.SetFloat(goldCoinUn, goldCoin);
    s.SetFloat(diamondUn, diamond);
    s.SetInt(achieveStepUn, achieveStep);
    s.SetInt(noviceUn, novice);
    s.SetInt(eliCountUn, eliCount);
}

void PlayerData::setInt(int& field, int value, const std::string& key, const Event<int>& event) {
    // Besides saving a write, this ends the loop that would arise if a handler set the same value
    // again.
    if (value == field) return;
    // Field first, then store, then event: a handler that reads the getter or the store already
    // finds the new value.
    field = value;
    Settings::Get().SetInt(key, field);
    if (!event.empty()) event.Invoke(field);
}

void PlayerData::setFloat(float& field, float value, const std::string& key,
                          const Event<float>& event) {
    // The comparison is exact, so even a tiny difference is written and announced.
    if (value == field) return;
    field = value;
    Settings::Get().SetFloat(key, field);
    if (!event.empty()) event.Invoke(field);
}

void PlayerData::SetCurrLevel(int value) {
    setInt(currLevel, value, currLevelUn, OnCurrLevel);
}
void PlayerData::SetProgress(int level, int bankedScore) {
    SettingsBatch batch;
    // OnCurrLevel is raised inside this call, so its handlers still read the old score from
    // Score(). Swapping the two calls would swap the events as well.
    SetCurrLevel(level);
    SetScore(bankedScore);
}
void PlayerData::SetScore(int value) {
    setInt(score, value, scoreUn, OnScore);
}
void PlayerData::SetScoreTemp(int value) {
    setInt(scoreTemp, value, scoreTempUn, OnScoreTemp);
}
void PlayerData::SetMusicOn(int value) {
    setInt(musicOn, value, musicOnUn, OnMusicOn);
}
void PlayerData::SetVibrateOn(int value) {
    setInt(vibrateOn, value, vibrateOnUn, OnVibrateOn);
}
void PlayerData::SetGuide(int value) {
    setInt(guide, value, guideUn, OnGuide);
}
void PlayerData::SetSilverCoin(float value) {
    setFloat(silverCoin, value, silverCoinUn, OnSilverCoin);
}
void PlayerData::SetGoldCoin(float value) {
    setFloat(goldCoin, value, goldCoinUn, OnGoldCoin);
}
void PlayerData::SetDiamond(float value) {
    setFloat(diamond, value, diamondUn, OnDiamond);
}
void PlayerData::SetAchieveStep(int value) {
    setInt(achieveStep, value, achieveStepUn, OnAchieveStep);
}
void PlayerData::SetNovice(int value) {
    setInt(novice, value, noviceUn, OnNovice);
}
void PlayerData::SetEliCount(int value) {
    setInt(eliCount, value, eliCountUn, OnEliCount);
}
