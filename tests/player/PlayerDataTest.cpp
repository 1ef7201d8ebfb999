// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Settings.h"
#include "player/PlayerData.h"

namespace {

// Checks the player record against an in-memory settings store: defaults, setters, events, loading
// after a restart and the replacement of unusable stored values. The fixture hands the store to
// Settings but keeps a pointer to it, so that tests can inspect entries and write counts behind
// the record's back. PlayerData is one shared object: restartWith installs a store and resets the
// record, and the next call of PlayerData::I() loads from that store. References taken before a
// restart have to be fetched again after it.
class PlayerDataTest : public ::testing::Test {
  protected:
    void SetUp() override { restartWith(std::make_unique<MemorySettingsStore>()); }
    // The record and the installed store are both process-wide, so they are dropped here to keep
    // one test's values out of the next.
    void TearDown() override {
        PlayerData::ResetForTests();
        Settings::Install(nullptr);
    }
    // A new process on the given store: the record is created and loaded anew.
    void restartWith(std::unique_ptr<MemorySettingsStore> s) {
        // Taken before the move, which leaves s empty. Settings owns the store from then on, so
        // this pointer is good only while that store stays installed.
        store = s.get();
        Settings::Install(std::move(s));
        PlayerData::ResetForTests();
    }
    // The same store, as a restarted program finds it on disk.
    void restart() {
        // The entries are copied because Settings owns the old store. Each copied entry counts as
        // a write in the new one, which matters to tests that check writes() after a restart.
        auto copy = std::make_unique<MemorySettingsStore>();
        for (auto& [k, v] : store->entries()) {
            // An entry holds a single kind, so one of these three lines applies to it, and its
            // kind survives the copy.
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
    // Repeated calls return the same object.
    EXPECT_EQ(&PlayerData::I(), &p);
}

TEST_F(PlayerDataTest, SettingTheHeldValueWritesNothingAndRaisesNothing) {
    PlayerData& p = PlayerData::I();
    int events = 0;
    p.OnMusicOn.Add([&](int) { ++events; });
    p.OnDiamond.Add([&](float) { ++events; });
    // 1, 0 and 0 are the values the record starts with. No handler watches the level, so for
    // SetCurrLevel only the write count is checked.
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
        // The handler reads the record and the store while the event is running, which is what
        // proves the order. The fallback of -1 would show up in the text if the key had not been
        // written yet.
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
    // The comparison covers the kind as well as the value: a whole number stored as a float would
    // not equal V(3). All twelve values set above differ from the defaults, so no setter skips its
    // write.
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
    // The level's event comes first, then the score's.
    EXPECT_EQ(seen, (std::vector<std::string>{"level 4", "score 3100"}));
    // A single change naming both keys shows that level and score were stored together and not by
    // two separate writes.
    ASSERT_EQ(store->changes().size(), 1u);
    EXPECT_EQ(store->changes()[0], (std::set<std::string>{"currLevelUn", "scoreUn"}));
    restart();
    EXPECT_EQ(PlayerData::I().CurrLevel(), 4);
    EXPECT_EQ(PlayerData::I().Score(), 3100);
}

TEST_F(PlayerDataTest, StoredValuesInRangeAreTakenAsTheyAre) {
    auto s = std::make_unique<MemorySettingsStore>();
    s->SetInt("guideUn", 7);
    s->SetInt("currLevelUn", 12);
    s->SetInt("scoreUn", INT_MAX);
    // A negative amount of coins counts as in range, unlike a negative level or score.
    s->SetFloat("goldCoinUn", -2.5f);
    restartWith(std::move(s));
    // Has to exist before the first call of I() after the restart, because that call loads the
    // values and would log any warning.
    LogCapture log;
    EXPECT_EQ(PlayerData::I().Guide(), 7);
    EXPECT_EQ(PlayerData::I().CurrLevel(), 12);
    EXPECT_EQ(PlayerData::I().Score(), INT_MAX);
    EXPECT_EQ(PlayerData::I().GoldCoin(), -2.5f);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

// Values the game cannot work with (a negative level or score, a number that is not finite, an
// entry of another kind) are replaced with a warning, and nothing is written back until the
// game changes them.
TEST_F(PlayerDataTest, OutOfRangeOrMistypedStoredValuesAreReplacedWithAWarning) {
    // put stores one bad entry, ok checks that the default took its place, and key is the name the
    // warning must mention. The default need not be zero: musicOnUn goes back to 1. Kinds are not
    // converted either, so an int 9 under silverCoinUn gives 0 and not 9.0.
    struct Case {
        const char* key;
        std::function<void(MemorySettingsStore&)> put;
        std::function<bool(PlayerData&)> ok;
    } cases[] = {
        {"currLevelUn", [](auto& s) { s.SetInt("currLevelUn", -3); },
         [](PlayerData& p) { return p.CurrLevel() == 0; }},
        {"scoreUn", [](auto& s) { s.SetInt("scoreUn", INT_MIN); },
         [](PlayerData& p) { return p.Score() == 0; }},
        {"scoreTempUn", [](auto& s) { s.SetInt("scoreTempUn", -1); },
         [](PlayerData& p) { return p.ScoreTemp() == 0; }},
        {"eliCountUn", [](auto& s) { s.SetInt("eliCountUn", -9); },
         [](PlayerData& p) { return p.EliCount() == 0; }},
        {"silverCoinUn", [](auto& s) { s.SetInt("silverCoinUn", 9); },
         [](PlayerData& p) { return p.SilverCoin() == 0.0f; }},
        {"currLevelUn", [](auto& s) { s.SetFloat("currLevelUn", 4.5f); },
         [](PlayerData& p) { return p.CurrLevel() == 0; }},
        {"musicOnUn", [](auto& s) { s.SetString("musicOnUn", "on"); },
         [](PlayerData& p) { return p.MusicOn() == 1; }},
        {"goldCoinUn", [](auto& s) { s.SetFloat("goldCoinUn", std::nanf("")); },
         [](PlayerData& p) { return p.GoldCoin() == 0.0f; }},
        {"diamondUn", [](auto& s) { s.SetFloat("diamondUn", -INFINITY); },
         [](PlayerData& p) { return p.Diamond() == 0.0f; }},
    };
    for (auto& c : cases) {
        auto s = std::make_unique<MemorySettingsStore>();
        c.put(*s);
        restartWith(std::move(s));
        // Storing the bad entry was itself a write, so the count is taken after it and before I()
        // triggers the load.
        int writes = store->writes();
        LogCapture log;
        EXPECT_TRUE(c.ok(PlayerData::I())) << c.key;
        EXPECT_TRUE(log.contains(LogLevel::Warning, std::string("stored ") + c.key)) << c.key;
        EXPECT_EQ(store->writes(), writes) << c.key;
    }
}

// A score at the top of the range stays there: it never wraps to a negative score.
TEST_F(PlayerDataTest, SaturatingAddHoldsToTheIntRange) {
    // The true sum is INT_MAX + 1140, which an int cannot hold.
    EXPECT_EQ(mathf::SaturatingAdd(INT_MAX - 10, 1150), INT_MAX);
    EXPECT_EQ(mathf::SaturatingAdd(INT_MIN + 1, -5), INT_MIN);
    EXPECT_EQ(mathf::SaturatingAdd(100, 25), 125);
    // The second argument is wider than int and has to be clamped, not cut down: the low 32 bits
    // of 2^40 are all zero, so cutting it down would give 0.
    EXPECT_EQ(mathf::SaturatingAdd(0, 1LL << 40), INT_MAX);
}

TEST_F(PlayerDataTest, SaveWritesAllTwelveAndLoadRaisesNoEvents) {
    PlayerData& p = PlayerData::I();
    int events = 0;
    p.OnCurrLevel.Add([&](int) { ++events; });
    // Written straight to the store, so the record does not know of the 9 until Load reads it.
    store->SetInt("currLevelUn", 9);
    p.Load();
    EXPECT_EQ(p.CurrLevel(), 9);
    EXPECT_EQ(events, 0);
    int before = store->writes();
    p.Save();
    // Save writes every field, changed or not, so the eleven that still hold their defaults reach
    // the store too. The difference is used because the SetInt above also counted as a write.
    EXPECT_EQ(store->writes() - before, 12);
    EXPECT_EQ(store->entries().size(), 12u);
}

}  // namespace
