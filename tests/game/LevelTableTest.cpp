// SPDX-License-Identifier: MIT
// The shipped level table and its layouts: the table loads, targets rise, dealt rows share out
// the whole board, every named layout exists and holds a sound board, and every designed level
// (fixed colours, so the same board every time) can be won by popping every group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/Ball.h"
#include "game/Levels.h"
#include "game/PanelGame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Image.h"
#include "support/TestFiles.h"
#include "support/WorldFixture.h"

namespace {
constexpr float kSpacing = 128;

// A ball of a layout, its place counted in half grid steps.
struct Cell {
    int col, row;
    BallType type;
};

// Points of a board whose colours are fixed when every group is popped: 5 n n + 5 per group of
// two or more, and the end bonus for the lone balls left. No group ever joins another (balls
// do not fall), so the order of the taps does not matter.
int fullClearScore(const std::vector<Cell>& cells) {
    std::map<std::pair<int, int>, BallType> at;
    for (const Cell& c : cells) at[{c.col, c.row}] = c.type;
    std::set<std::pair<int, int>> seen;
    int score = 0, lone = 0;
    for (const Cell& c : cells) {
        if (seen.count({c.col, c.row})) continue;
        std::vector<std::pair<int, int>> stack{{c.col, c.row}};
        seen.insert(stack.back());
        int n = 0;
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            ++n;
            for (auto nb : {std::pair{x + 2, y}, std::pair{x - 2, y}, std::pair{x, y + 2},
                            std::pair{x, y - 2}}) {
                auto it = at.find(nb);
                if (it != at.end() && it->second == c.type && seen.insert(nb).second)
                    stack.push_back(nb);
            }
        }
        if (n >= 2)
            score += 5 * n * n + 5;
        else
            ++lone;
    }
    return score + PanelGame::BonusFor(lone);
}
}  // namespace

class LevelTableTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Resources::SetRoot(shippedAssets());
        Resources::ClearCache();
        table = Levels::Load("levels");
        ASSERT_TRUE(table);
        // Balls are built under an inactive holder: their templates are read, nothing runs.
        holder = world().CreateObject("holder");
        holder->SetActive(false);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Resources::SetRoot(Resources::DefaultRoot());
    }

    const LevelsData& row(int i) const { return *table->dataArray->at(i); }
    bool designed(int i) const {
        return row(i).Random_Ball() != 1 && !row(i).Prefab_Name().empty();
    }

    // The balls of a layout in half grid steps (64 units), so boards with an even count of
    // columns or rows, which sit half a step off the centre, land on whole numbers too.
    std::vector<Cell> cellsOf(const std::string& layout) {
        auto prefab = Resources::LoadPrefab("Prefabs/UI/level/" + layout);
        EXPECT_TRUE(prefab) << layout;
        if (!prefab) return {};
        GameObject* root = world().Instantiate(*prefab, holder);
        std::vector<Cell> cells;
        for (Ball* b : root->GetComponentsInChildren<Ball>(true)) {
            Vec2 p = b->gameObject()->anchoredPosition();
            int col = static_cast<int>(std::lround(p.x / (kSpacing / 2)));
            int row = static_cast<int>(std::lround(p.y / (kSpacing / 2)));
            EXPECT_NEAR(p.x, col * kSpacing / 2, 0.01) << layout << ": " << b->gameObject()->name();
            EXPECT_NEAR(p.y, row * kSpacing / 2, 0.01) << layout << ": " << b->gameObject()->name();
            EXPECT_GE(static_cast<int>(b->ballType), 0) << layout;
            EXPECT_LT(static_cast<int>(b->ballType), kBallTypeCount) << layout;
            cells.push_back({col, row, b->ballType});
        }
        // One grid: every column is an even or every one an odd count of half steps.
        for (const Cell& c : cells) {
            EXPECT_EQ((c.col - cells[0].col) % 2, 0) << layout << " is off the 128-unit grid";
            EXPECT_EQ((c.row - cells[0].row) % 2, 0) << layout << " is off the 128-unit grid";
        }
        return cells;
    }

    std::shared_ptr<Levels> table;
    GameObject* holder = nullptr;
};

TEST_F(LevelTableTest, ShippedTableLoadsWithNumberedRisingLevels) {
    ASSERT_GE(table->count(), 30);
    for (auto& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    for (int i = 0; i < table->count(); ++i) {
        EXPECT_EQ(row(i).Level(), i + 1) << "row " << i;
        if (i > 0) {
            EXPECT_GT(row(i).Target_Score(), row(i - 1).Target_Score()) << "level " << i + 1;
        }
    }
    EXPECT_GT(row(0).Target_Score(), 0);
}

TEST_F(LevelTableTest, DealtRowsShareOutTheWholeBoardAndMostLevelsAreDealt) {
    int dealt = 0;
    for (int i = 0; i < table->count(); ++i) {
        const LevelsData& r = row(i);
        if (designed(i)) continue;
        ++dealt;
        EXPECT_EQ(r.Random_Ball(), 1) << "level " << i + 1;
        std::vector<int> rates{r.Rate0(), r.Rate1(), r.Rate2(), r.Rate3(), r.Rate4()};
        int sum = 0, used = 0;
        for (int v : rates) {
            EXPECT_GE(v, 0) << "level " << i + 1;
            sum += v;
            used += v > 0;
        }
        EXPECT_EQ(sum, 100) << "level " << i + 1;
        EXPECT_GE(used, 3) << "level " << i + 1 << ": two colours would clear itself";
    }
    EXPECT_GT(dealt, table->count() / 2);
}

TEST_F(LevelTableTest, DefaultLayoutIsEightByNineCentred) {
    std::vector<Cell> cells = cellsOf("default");
    ASSERT_EQ(cells.size(), 72u);
    std::set<int> cols, rows;
    double sx = 0, sy = 0;
    auto root = holder->GetChild(0);
    for (Ball* b : root->GetComponentsInChildren<Ball>(true)) {
        sx += b->gameObject()->anchoredPosition().x;
        sy += b->gameObject()->anchoredPosition().y;
    }
    for (const Cell& c : cells) cols.insert(c.col), rows.insert(c.row);
    EXPECT_EQ(cols.size(), 8u);
    EXPECT_EQ(rows.size(), 9u);
    EXPECT_NEAR(sx / 72, 0, 1e-3);
    EXPECT_NEAR(sy / 72, 0, 1e-3);
}

TEST_F(LevelTableTest, BallTemplateTouchesOnlySideBySideNeighbours) {
    auto prefab = Resources::LoadPrefab("Prefabs/Ball");
    ASSERT_TRUE(prefab);
    GameObject* ball = world().Instantiate(*prefab, holder);
    ASSERT_NE(ball->GetComponent<Ball>(), nullptr);
    ASSERT_NE(ball->GetComponent<Image>(), nullptr);
    EXPECT_TRUE(ball->GetComponent<Image>()->sprite)
        << "a ball shows a sprite before its colour is dealt";
    CircleCollider2D* circle = ball->GetComponent<CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->radius(), 60);
    // The picture fills nearly a grid step, leaving a thin gap between neighbours.
    EXPECT_GT(ball->sizeDelta().x, 110);
    EXPECT_LT(ball->sizeDelta().x, kSpacing);
}

TEST_F(LevelTableTest, EveryDesignedLevelIsASoundBoardWonByPoppingEveryGroup) {
    int designedCount = 0;
    std::set<std::string> names;
    for (int i = 0; i < table->count(); ++i) {
        if (!designed(i)) continue;
        ++designedCount;
        const std::string& name = row(i).Prefab_Name();
        names.insert(name);
        std::vector<Cell> cells = cellsOf(name);
        ASSERT_FALSE(cells.empty()) << name;

        std::set<std::pair<int, int>> taken;
        for (const Cell& c : cells)
            EXPECT_TRUE(taken.insert({c.col, c.row}).second) << name << ": two balls overlap";
        int minCol = 1 << 30, maxCol = -(1 << 30), minRow = 1 << 30, maxRow = -(1 << 30);
        for (const Cell& c : cells) {
            minCol = std::min(minCol, c.col), maxCol = std::max(maxCol, c.col);
            minRow = std::min(minRow, c.row), maxRow = std::max(maxRow, c.row);
        }
        EXPECT_LE((maxCol - minCol) / 2 + 1, 8) << name << " is wider than the board";
        EXPECT_LE((maxRow - minRow) / 2 + 1, 9) << name << " is taller than the board";

        int previous = i == 0 ? 0 : row(i - 1).Target_Score();
        int full = fullClearScore(cells);
        EXPECT_GE(previous + full, row(i).Target_Score())
            << "level " << i + 1 << " (" << name << ") gives " << full
            << " points for a full clear but asks for " << row(i).Target_Score() - previous;
        EXPECT_GT(full, PanelGame::BonusFor(static_cast<int>(cells.size())))
            << name << " has a group to pop";
    }
    EXPECT_GE(designedCount, 6);
    EXPECT_GE(names.size(), 6u) << "six different designed boards";
}

// A designed row whose layout file is missing would silently fall back to the default layout
// with every ball blue: the whole board one group.
TEST_F(LevelTableTest, EveryNamedLayoutExists) {
    for (int i = 0; i < table->count(); ++i) {
        const std::string& name = row(i).Prefab_Name();
        if (name.empty()) continue;
        EXPECT_TRUE(Resources::LoadPrefab("Prefabs/UI/level/" + name))
            << "level " << i + 1 << ": " << name;
    }
}

TEST(LevelTableScoreTest, FullClearScoreCountsGroupsAndLoneBalls) {
    // Two groups of two (25 each) and one lone ball (bonus 1110).
    std::vector<Cell> cells{{0, 0, BallType::RED},
                            {2, 0, BallType::RED},
                            {0, 2, BallType::BLUE},
                            {2, 2, BallType::BLUE},
                            {4, 2, BallType::GREEN}};
    EXPECT_EQ(fullClearScore(cells), 25 + 25 + 1110);
    // Diagonal neighbours do not touch: four lone balls.
    std::vector<Cell> diagonal{
        {0, 0, BallType::RED}, {2, 2, BallType::RED}, {4, 4, BallType::RED}, {6, 6, BallType::RED}};
    EXPECT_EQ(fullClearScore(diagonal), PanelGame::BonusFor(4));
}
