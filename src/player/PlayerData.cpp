#include "player/PlayerData.h"

#include "platform/store/Settings.h"
#include "platform/store/SettingsBatch.h"

std::unique_ptr<PlayerData> PlayerData::i;

PlayerData& PlayerData::I() {
    if (!i) {
        i = std::make_unique<PlayerData>();
        i->Load();
    }
    return *i;
}

void PlayerData::ResetForTests() {
    i.reset();
}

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

void PlayerData::Load() {
    SettingsStore& s = Settings::Get();
    currLevel = s.GetInt(currLevelUn, 0);
    score = s.GetInt(scoreUn, 0);
    scoreTemp = s.GetInt(scoreTempUn, 0);
    musicOn = s.GetInt(musicOnUn, 1);
    vibrateOn = s.GetInt(vibrateOnUn, 1);
    guide = s.GetInt(guideUn, 0);
    silverCoin = s.GetFloat(silverCoinUn, 0.0f);
    goldCoin = s.GetFloat(goldCoinUn, 0.0f);
    diamond = s.GetFloat(diamondUn, 0.0f);
    achieveStep = s.GetInt(achieveStepUn, 0);
    novice = s.GetInt(noviceUn, 0);
    eliCount = s.GetInt(eliCountUn, 0);
}

void PlayerData::Save() {
    SettingsStore& s = Settings::Get();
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
    if (value == field) return;
    field = value;
    Settings::Get().SetInt(key, field);
    if (!event.empty()) event.Invoke(field);
}

void PlayerData::setFloat(float& field, float value, const std::string& key,
                          const Event<float>& event) {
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
