// SPDX-License-Identifier: MIT
// The shipped level table against the greedy player: every level can be won, and the share of
// attempts won falls gently from the first level to the last. The targets themselves come from
// the tuner, tools/level_balance (clusterpop-level-tuner), which runs the same player.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/GreedyPlayer.h"
#include "game/LevelBalance.h"
#include "game/PuzzleFixture.h"
#include "support/TestFiles.h"
#include "support/WorldFixture.h"

REGISTER_COMPONENT(QuietGameManager);

namespace {}  // namespace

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
// level end decides, so a win here is the game's own verdict. A level asks more than the
// luckiest players carry into it, so with nothing to spare only about one deal in five wins it
// (level 14: 39 of 200 deals, the first of them the 28th), and it is given enough to show one.
TEST_F(LevelBalanceTest, EveryLevelIsWinnableByTheGreedyPlayerWithNothingToSpare) {
    for (int i = 0; i < rows; ++i) {
        bool won = false;
        int attempts = designed(i) ? 1 : 50;
        for (int a = 0; a < attempts && !won; ++a) {
            auto r = player->Play(i, previousTarget(i), 1000 * i + a);
            won = r.won;
            if (won) {
                EXPECT_EQ(PlayerData::I().CurrLevel(), i + 1);
            }
        }
        EXPECT_TRUE(won) << "level " << i + 1 << " (target " << target(i) << ", previous "
                         << previousTarget(i) << ") was not won in " << attempts << " deals";
    }
}

TEST_F(LevelBalanceTest, PassRatesFallGently) {
    // Enough deals that the rare big scores, which decide who opens a level already won, show.
    const int deals = 100;
    std::vector<std::vector<int>> scores;
    std::vector<int> targets;
    for (int i = 0; i < rows; ++i) {
        scores.push_back(sample(i, designed(i) ? 1 : deals, 77 + 131 * i));
        targets.push_back(target(i));
    }
    LevelBalance::Campaign c = LevelBalance::Simulate(scores, targets, 3000, 50, 5);
    std::vector<double> randomRates;
    for (int i = 0; i < rows; ++i) {
        EXPECT_GE(c.passRate[i], designed(i) ? 0.999 : 0.25) << "level " << i + 1;
        if (!designed(i)) randomRates.push_back(c.passRate[i]);
    }
    // Averages over quarters of the random levels come down, a little at a time. The start
    // cannot be much easier: what easy levels leave the lucky players would open later ones
    // already won, so the goals after them must rise, and the drop to the second quarter with it.
    size_t q = randomRates.size() / 4;
    std::vector<double> quarter;
    for (int k = 0; k < 4; ++k) {
        double sum = 0;
        for (size_t j = k * q; j < (k + 1) * q; ++j) sum += randomRates[j];
        quarter.push_back(sum / q);
    }
    RecordProperty("quarters", std::to_string(quarter[0]) + " " + std::to_string(quarter[1]) + " " +
                                   std::to_string(quarter[2]) + " " + std::to_string(quarter[3]));
    for (int k = 1; k < 4; ++k) {
        EXPECT_LT(quarter[k], quarter[k - 1] + 0.04) << "quarter " << k + 1;
        EXPECT_GT(quarter[k], quarter[k - 1] - 0.25) << "no cliff at quarter " << k + 1;
    }
    EXPECT_GT(quarter[0], 0.7) << "the first levels are easy";
    EXPECT_LT(quarter[3], quarter[0] - 0.15) << "and the last ones harder";
    EXPECT_LT(c.gaveUp, 3000 / 20) << "almost every player can finish the table";
    // No level of the table opens already won: a player who played every earlier level the
    // greedy way comes in below its goal. (Past the table the goal rises by a fixed 2200 a level
    // and the first level there keeps the last row's goal, so those levels are not held to it.)
    for (int i = 1; i < rows; ++i)
        EXPECT_LE(c.AboveShare(i), LevelBalance::kMaxAboveShare)
            << "level " << i + 1 << " (target " << target(i) << ") opened already won for "
            << c.enteredAbove[i] << " of " << c.entered[i] << " players";
}
