#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Settings.h"
#include "player/PlayerData.h"

namespace {

class PlayerDataTest : public ::testing::Test {
  protected:
    void SetUp() override { restartWith(std::make_unique<MemorySettingsStore>()); }
    void TearDown() override {
        PlayerData::ResetForTests();
        Settings::Install(nullptr);
    }
    // A new process on the given store: the record is created and loaded anew.
    void restartWith(std::unique_ptr<MemorySettingsStore> s) {
        store = s.get();
        Settings::Install(std::move(s));
        PlayerData::ResetForTests();
    }
    // The same store, as a restarted program finds it on disk.
    void restart() {
        auto copy = std::make_unique<MemorySettingsStore>();
        for (auto& [k, v] : store->entries()) {
            if (auto* i = std::get_if<int>(&v)) copy->SetInt(k, *i);
            if (auto* f = std::get_if<float>(&v)) copy->SetFloat(k, *f);
            if (auto* s = std::get_if<std::string>(&v)) copy->SetString(k, *s);
        }
        restartWith(std::move(copy));
    }
    MemorySettingsStore* store = nullptr;
};

TEST_F(PlayerDataTest, AnEmptyStoreGivesTheDefaultsAndWritesNothing) {
    PlayerData& p = PlayerData::I();
    EXPECT_EQ(p.CurrLevel(), 0);
    EXPECT_EQ(p.Score(), 0);
    EXPECT_EQ(p.ScoreTemp(), 0);
    EXPECT_EQ(p.MusicOn(), 1);
    EXPECT_EQ(p.VibrateOn(), 1);
    EXPECT_EQ(p.Guide(), 0);
    EXPECT_EQ(p.SilverCoin(), 0.0f);
    EXPECT_EQ(p.GoldCoin(), 0.0f);
    EXPECT_EQ(p.Diamond(), 0.0f);
    EXPECT_EQ(p.AchieveStep(), 0);
    EXPECT_EQ(p.Novice(), 0);
    EXPECT_EQ(p.EliCount(), 0);
    EXPECT_EQ(store->writes(), 0);
    EXPECT_EQ(&PlayerData::I(), &p);
}

TEST_F(PlayerDataTest, SettingTheHeldValueWritesNothingAndRaisesNothing) {
    PlayerData& p = PlayerData::I();
    int events = 0;
    p.OnMusicOn.Add([&](int) { ++events; });
    p.OnDiamond.Add([&](float) { ++events; });
    p.SetMusicOn(1);
    p.SetDiamond(0.0f);
    p.SetCurrLevel(0);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(store->writes(), 0);
}

TEST_F(PlayerDataTest, TheEventComesAfterTheStoreWriteWithTheNewValue) {
    PlayerData& p = PlayerData::I();
    std::vector<std::string> seen;
    p.OnMusicOn.Add([&](int v) {
        seen.push_back("event " + std::to_string(v) + " held " +
                       std::to_string(PlayerData::I().MusicOn()) + " stored " +
                       std::to_string(store->GetInt("musicOnUn", -1)));
    });
    p.SetMusicOn(0);
    EXPECT_EQ(seen, std::vector<std::string>{"event 0 held 0 stored 0"});
    EXPECT_EQ(store->writes(), 1);
}

TEST_F(PlayerDataTest, EverySetterWritesItsOwnKeyAndKind) {
    PlayerData& p = PlayerData::I();
    p.SetCurrLevel(3);
    p.SetScore(4);
    p.SetScoreTemp(5);
    p.SetMusicOn(0);
    p.SetVibrateOn(0);
    p.SetGuide(2);
    p.SetSilverCoin(1.5f);
    p.SetGoldCoin(2.5f);
    p.SetDiamond(3.5f);
    p.SetAchieveStep(6);
    p.SetNovice(7);
    p.SetEliCount(8);
    using V = MemorySettingsStore::Value;
    std::map<std::string, V> expected = {
        {"currLevelUn", V(3)},     {"scoreUn", V(4)},       {"scoreTempUn", V(5)},
        {"musicOnUn", V(0)},       {"vibrateOnUn", V(0)},   {"guideUn", V(2)},
        {"silverCoinUn", V(1.5f)}, {"goldCoinUn", V(2.5f)}, {"diamondUn", V(3.5f)},
        {"achieveStepUn", V(6)},   {"noviceUn", V(7)},      {"eliCountUn", V(8)},
    };
    EXPECT_EQ(store->entries(), expected);
    EXPECT_EQ(store->writes(), 12);
}

TEST_F(PlayerDataTest, AFreshStartLoadsWhatTheSettersWroteWithoutSave) {
    PlayerData::I().SetCurrLevel(5);
    PlayerData::I().SetScore(1200);
    PlayerData::I().SetMusicOn(0);
    PlayerData::I().SetSilverCoin(2.5f);
    restart();
    PlayerData& p = PlayerData::I();
    EXPECT_EQ(p.CurrLevel(), 5);
    EXPECT_EQ(p.Score(), 1200);
    EXPECT_EQ(p.MusicOn(), 0);  // the stored 0 replaces the constructor's 1
    EXPECT_EQ(p.SilverCoin(), 2.5f);
    EXPECT_EQ(p.VibrateOn(), 1);
    EXPECT_EQ(store->writes(), 4);  // the copy of the four entries; loading writes nothing
}

TEST_F(PlayerDataTest, ProgressIsOneChangeAndRaisesBothEvents) {
    PlayerData& p = PlayerData::I();
    std::vector<std::string> seen;
    p.OnCurrLevel.Add([&](int v) { seen.push_back("level " + std::to_string(v)); });
    p.OnScore.Add([&](int v) { seen.push_back("score " + std::to_string(v)); });
    p.SetProgress(4, 3100);
    EXPECT_EQ(seen, (std::vector<std::string>{"level 4", "score 3100"}));
    ASSERT_EQ(store->changes().size(), 1u);
    EXPECT_EQ(store->changes()[0], (std::set<std::string>{"currLevelUn", "scoreUn"}));
    restart();
    EXPECT_EQ(PlayerData::I().CurrLevel(), 4);
    EXPECT_EQ(PlayerData::I().Score(), 3100);
}

TEST_F(PlayerDataTest, StoredValuesAreTakenAsTheyAre) {
    auto s = std::make_unique<MemorySettingsStore>();
    s->SetInt("guideUn", 7);
    s->SetInt("currLevelUn", -3);
    s->SetInt("silverCoinUn", 9);  // an integer entry where a float is expected
    restartWith(std::move(s));
    EXPECT_EQ(PlayerData::I().Guide(), 7);
    EXPECT_EQ(PlayerData::I().CurrLevel(), -3);
    EXPECT_EQ(PlayerData::I().SilverCoin(), 0.0f);
}

TEST_F(PlayerDataTest, SaveWritesAllTwelveAndLoadRaisesNoEvents) {
    PlayerData& p = PlayerData::I();
    int events = 0;
    p.OnCurrLevel.Add([&](int) { ++events; });
    store->SetInt("currLevelUn", 9);
    p.Load();
    EXPECT_EQ(p.CurrLevel(), 9);
    EXPECT_EQ(events, 0);
    int before = store->writes();
    p.Save();
    EXPECT_EQ(store->writes() - before, 12);
    EXPECT_EQ(store->entries().size(), 12u);
}

}  // namespace
