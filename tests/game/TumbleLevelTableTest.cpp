// SPDX-License-Identifier: MIT
// Tumble's shipped level table: it loads with at least 30 rows, every row is dealt from its
// colour rates, the cumulative targets rise, and a full deal fits the jar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/Levels.h"
#include "game/PanelGame.h"
#include "game/TumblePile.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "support/TestFiles.h"

namespace {
TEST(TumbleLevelTableTest, TheShippedTableIsDealtFromRatesWithRisingTargetsAndFitsTheJar) {
    Resources::SetRoot(shippedAssets());
    auto table = Levels::Load("tumble_levels");
    Resources::SetRoot(Resources::DefaultRoot());
    ASSERT_TRUE(table && table->dataArray);
    ASSERT_GE(table->count(), 30);
    int previous = 0, biggest = 0;
    for (int i = 0; i < table->count(); ++i) {
        const LevelsData& row = *(*table->dataArray)[static_cast<size_t>(i)];
        SCOPED_TRACE("level " + std::to_string(row.Level()));
        EXPECT_EQ(row.Level(), i + 1);
        EXPECT_EQ(row.Random_Ball(), 1);
        EXPECT_GT(row.Target_Score(), previous);
        previous = row.Target_Score();
        int balls = 0, colours = 0;
        for (int c = 0; c < 5; ++c) {
            int n = PanelGame::getLevelBallCount(row, c);
            balls += n;
            colours += n > 0;
        }
        EXPECT_GE(colours, 3);
        EXPECT_LE(balls, 72);
        biggest = std::max(biggest, balls);
    }
    // The biggest deal settles below the jar's rim (a ball may peek over it).
    const float u = 10.0f / 1920;
    Random::Seed(1);
    TumblePile pile({-480 * u, 480 * u, -576 * u, 576 * u}, {});
    pile.Drop(biggest);
    pile.SettleWithin(60 * 20);
    ASSERT_TRUE(pile.Settled());
    int over = 0;
    for (auto k : pile.Balls())
        over += pile.Position(k).y > pile.jar().rim - pile.tuning().ballRadius;
    EXPECT_LE(over, 2);
}

}  // namespace
