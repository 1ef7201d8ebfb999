// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "platform/ui/Event.h"

// The one persistent record of the player: level progress, banked and running score, the
// music and vibration switches, the tutorial stage and a few counters and balances. Every
// setter that changes a value writes its key to the settings store at once and then raises
// the value's change event; setting the value already held does nothing at all.
class PlayerData {
  public:
    // The single record, created and loaded from the store on first access.
    static PlayerData& I();
    // Drops the record, so the next I() creates and loads a fresh one, as a new process
    // would. Tests install a fresh store per test, and the app installs its real store
    // after the command line is read; both need the record read from the store now in
    // place. Subscriptions to the dropped record's events are dropped with it.
    static void ResetForTests();

    PlayerData();
    void Load();
    void Save();

    int CurrLevel() const { return currLevel; }
    void SetCurrLevel(int value);
    int Score() const { return score; }
    void SetScore(int value);
    // The level and the banked score together, as one change of the store: a kill or a full
    // disk never leaves the new level with the old score. Raises OnCurrLevel, then OnScore.
    void SetProgress(int level, int bankedScore);
    int ScoreTemp() const { return scoreTemp; }
    void SetScoreTemp(int value);
    int MusicOn() const { return musicOn; }
    void SetMusicOn(int value);
    int VibrateOn() const { return vibrateOn; }
    void SetVibrateOn(int value);
    int Guide() const { return guide; }
    void SetGuide(int value);
    float SilverCoin() const { return silverCoin; }
    void SetSilverCoin(float value);
    float GoldCoin() const { return goldCoin; }
    void SetGoldCoin(float value);
    float Diamond() const { return diamond; }
    void SetDiamond(float value);
    int AchieveStep() const { return achieveStep; }
    void SetAchieveStep(int value);
    int Novice() const { return novice; }
    void SetNovice(int value);
    int EliCount() const { return eliCount; }
    void SetEliCount(int value);

    Event<int> OnCurrLevel;
    Event<int> OnScore;
    Event<int> OnScoreTemp;
    Event<int> OnMusicOn;
    Event<int> OnVibrateOn;
    Event<int> OnGuide;
    Event<float> OnSilverCoin;
    Event<float> OnGoldCoin;
    Event<float> OnDiamond;
    Event<int> OnAchieveStep;
    Event<int> OnNovice;
    Event<int> OnEliCount;

  private:
    void setInt(int& field, int value, const std::string& key, const Event<int>& event);
    void setFloat(float& field, float value, const std::string& key, const Event<float>& event);

    static std::unique_ptr<PlayerData> i;

    int currLevel;
    int score;
    int scoreTemp;
    int musicOn;
    int vibrateOn;
    int guide;
    float silverCoin;
    float goldCoin;
    float diamond;
    int achieveStep;
    int novice;
    int eliCount;

    std::string currLevelUn;
    std::string scoreUn;
    std::string scoreTempUn;
    std::string musicOnUn;
    std::string vibrateOnUn;
    std::string guideUn;
    std::string silverCoinUn;
    std::string goldCoinUn;
    std::string diamondUn;
    std::string achieveStepUn;
    std::string noviceUn;
    std::string eliCountUn;
};
