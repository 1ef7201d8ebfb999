// The shipped level table against the greedy player: every level can be won, and the share of
// attempts won falls gently from the first level to the last.
//
// Tuning: CLUSTERPOP_TUNE=<deals per level> runs the greedy player that many times on every
// row and prints a level table whose targets give the intended pass rates:
//   CLUSTERPOP_TUNE=400 ./clusterpop_tests --gtest_filter='LevelBalance*Tune*'
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>

#include "game/GreedyPlayer.h"
#include "game/PuzzleFixture.h"
#include "support/WorldFixture.h"

REGISTER_COMPONENT(QuietGameManager);

namespace {
std::filesystem::path shippedAssets() {
    if (const char* env = std::getenv("CLUSTERPOP_ASSETS"); env && *env) return env;
    return std::filesystem::path(CLUSTERPOP_SOURCE_DIR) / "assets";
}

// The pass rate aimed at for level index i of n random levels: from 0.96 down to 0.55.
double aimedPassRate(int i, int n) {
    return 0.96 - 0.41 * i / std::max(1, n - 1);
}

struct Campaign {
    std::vector<double> passRate;  // won attempts / attempts, per level
    std::vector<int> attempts;
    int gaveUp = 0;
};

// Many players through the table: each level is retried (the revival) until won, up to
// `tries` times; a player who cannot win it stops there. Scores are drawn from the level's
// sampled scores: a level's score depends only on its deal, not on the banked score.
Campaign campaign(const std::vector<std::vector<int>>& scores, const std::vector<int>& targets,
                  int players, int tries, uint64_t seed) {
    std::mt19937_64 rng(seed);
    Campaign c;
    c.passRate.assign(scores.size(), 0);
    c.attempts.assign(scores.size(), 0);
    std::vector<int> won(scores.size(), 0);
    for (int p = 0; p < players; ++p) {
        long banked = 0;
        for (size_t lv = 0; lv < scores.size(); ++lv) {
            bool passed = false;
            for (int t = 0; t < tries && !passed; ++t) {
                int s = scores[lv][std::uniform_int_distribution<size_t>(
                    0, scores[lv].size() - 1)(rng)];
                ++c.attempts[lv];
                if (banked + s >= targets[lv]) {
                    passed = true;
                    ++won[lv];
                    banked += s;
                }
            }
            if (!passed) {
                ++c.gaveUp;
                break;
            }
        }
    }
    for (size_t lv = 0; lv < scores.size(); ++lv)
        c.passRate[lv] = c.attempts[lv] ? static_cast<double>(won[lv]) / c.attempts[lv] : 0;
    return c;
}
}  // namespace

class LevelBalanceTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Resources::SetRoot(shippedAssets());
        Resources::ClearCache();
        PlayerData::ResetForTests();
        SimplePool::Reset();
        GreedyPlayer::LoadMainScene(world(), QuietGameManager::kTypeName);
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        rows = gm->mLevels->count();
        ASSERT_GE(rows, 30);
        player = std::make_unique<GreedyPlayer>(world());
    }
    void TearDown() override {
        player.reset();
        PlayerData::ResetForTests();
        SimplePool::Reset();
        WorldFixture::TearDown();
        Resources::SetRoot(Resources::DefaultRoot());
    }
    const LevelsData& row(int i) { return *gm->mLevels->dataArray->at(i); }
    int target(int i) { return row(i).Target_Score(); }
    int previousTarget(int i) { return i == 0 ? 0 : target(i - 1); }
    bool designed(int i) { return row(i).Random_Ball() != 1; }
    std::vector<int> sample(int level, int deals, uint64_t firstSeed) {
        std::vector<int> out;
        for (int d = 0; d < deals; ++d) out.push_back(player->Play(level, 0, firstSeed + d).score);
        return out;
    }

    GameManager* gm = nullptr;
    int rows = 0;
    std::unique_ptr<GreedyPlayer> player;
};

TEST_F(LevelBalanceTest, TargetsAreCumulativeAndRise) {
    for (int i = 1; i < rows; ++i) EXPECT_GT(target(i), target(i - 1)) << "level " << i + 1;
    int designedCount = 0;
    for (int i = 0; i < rows; ++i) designedCount += designed(i);
    EXPECT_GE(designedCount, 6);
    EXPECT_GT(rows - designedCount, rows / 2) << "most levels deal at random";
}

// The hardest case of each level: arriving with exactly the previous target banked. The real
// level end decides, so a win here is the game's own verdict.
TEST_F(LevelBalanceTest, EveryLevelIsWinnableByTheGreedyPlayerWithNothingToSpare) {
    for (int i = 0; i < rows; ++i) {
        bool won = false;
        int attempts = designed(i) ? 1 : 25;
        for (int a = 0; a < attempts && !won; ++a) {
            auto r = player->Play(i, previousTarget(i), 1000 * i + a);
            won = r.won;
            if (won) EXPECT_EQ(PlayerData::I().CurrLevel(), i + 1);
        }
        EXPECT_TRUE(won) << "level " << i + 1 << " (target " << target(i) << ", previous "
                         << previousTarget(i) << ") was not won in " << attempts << " deals";
    }
}

TEST_F(LevelBalanceTest, PassRatesFallGently) {
    const int deals = 24;
    std::vector<std::vector<int>> scores;
    std::vector<int> targets;
    for (int i = 0; i < rows; ++i) {
        scores.push_back(sample(i, designed(i) ? 1 : deals, 77 + 131 * i));
        targets.push_back(target(i));
    }
    Campaign c = campaign(scores, targets, 3000, 50, 5);
    std::vector<double> randomRates;
    for (int i = 0; i < rows; ++i) {
        EXPECT_GE(c.passRate[i], designed(i) ? 0.999 : 0.25) << "level " << i + 1;
        if (!designed(i)) randomRates.push_back(c.passRate[i]);
    }
    // Averages over quarters of the random levels come down, a little at a time.
    size_t q = randomRates.size() / 4;
    std::vector<double> quarter;
    for (int k = 0; k < 4; ++k) {
        double sum = 0;
        for (size_t j = k * q; j < (k + 1) * q; ++j) sum += randomRates[j];
        quarter.push_back(sum / q);
    }
    for (int k = 1; k < 4; ++k) {
        EXPECT_LT(quarter[k], quarter[k - 1] + 0.04) << "quarter " << k + 1;
        EXPECT_GT(quarter[k], quarter[k - 1] - 0.25) << "no cliff at quarter " << k + 1;
    }
    EXPECT_GT(quarter[0], 0.8) << "the first levels are easy";
    EXPECT_LT(quarter[3], quarter[0] - 0.15) << "and the last ones harder";
    EXPECT_LT(c.gaveUp, 3000 / 20) << "almost every player can finish the table";
}

// Not a check: prints a level table tuned from many deals (see the top of the file).
TEST_F(LevelBalanceTest, Tune) {
    const char* env = std::getenv("CLUSTERPOP_TUNE");
    if (!env) GTEST_SKIP() << "set CLUSTERPOP_TUNE=<deals per level> to tune the targets";
    int deals = std::max(10, std::atoi(env));
    std::vector<std::vector<int>> scores;
    for (int i = 0; i < rows; ++i) {
        scores.push_back(sample(i, designed(i) ? 1 : deals, 90001 + 7919 * i));
        std::sort(scores.back().begin(), scores.back().end());
    }
    int randomCount = 0;
    for (int i = 0; i < rows; ++i) randomCount += !designed(i);

    // Level by level: players arrive with their carry (banked minus the previous target); the
    // increment is the quantile of carry + score that lets the aimed share through, capped so
    // a player with nothing to spare still wins one deal in five.
    std::mt19937_64 rng(11);
    const int players = 4000;
    std::vector<long> carry(players, 0);
    std::vector<int> targets;
    long total = 0;
    int randomIndex = 0;
    for (int i = 0; i < rows; ++i) {
        const auto& s = scores[i];
        long inc;
        if (designed(i)) {
            inc = s[0] / 10 * 10;  // a fixed board: everyone wins it, the carry stays
        } else {
            double p = aimedPassRate(randomIndex++, randomCount);
            std::vector<long> reach;
            for (int pl = 0; pl < players; ++pl)
                reach.push_back(carry[pl] +
                                s[std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng)]);
            std::sort(reach.begin(), reach.end());
            inc = reach[static_cast<size_t>((1.0 - p) * (players - 1))];
            long cap = s[static_cast<size_t>(0.8 * (s.size() - 1))];
            inc = std::min(inc, cap) / 10 * 10;
        }
        for (int pl = 0; pl < players; ++pl) {
            long got;
            do got = s[std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng)];
            while (carry[pl] + got < inc);
            carry[pl] += got - inc;
        }
        total += inc;
        targets.push_back(static_cast<int>(total));
        std::cout << "level " << i + 1 << (designed(i) ? " designed" : "") << ": scores median "
                  << s[s.size() / 2] << " [" << s.front() << ", " << s.back() << "], increment "
                  << inc << "\n";
    }
    Campaign c = campaign(scores, targets, 4000, 50, 3);
    std::cout << "level,target_score,random_ball,prefab_name,rate0,rate1,rate2,rate3,rate4   # "
                 "pass rate\n";
    for (int i = 0; i < rows; ++i) {
        const auto& r = row(i);
        std::cout << r.Level() << "," << targets[i] << "," << r.Random_Ball() << ","
                  << r.Prefab_Name() << "," << r.Rate0() << "," << r.Rate1() << "," << r.Rate2()
                  << "," << r.Rate3() << "," << r.Rate4() << "   # "
                  << std::round(c.passRate[i] * 100) << "%\n";
    }
    std::cout << "players who could not finish: " << c.gaveUp << " of 4000\n";
}
