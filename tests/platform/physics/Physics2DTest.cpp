// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "support/WorldFixture.h"

namespace {

class Physics2DTest : public WorldFixture {
  protected:
    CircleCollider2D* ball(Vec2 at, float radius, GameObject* parent = nullptr) {
        GameObject* g = world().CreateObject("ball", parent);
        g->setLocalPosition({at.x, at.y, 0});
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        return c;
    }
    std::vector<CircleCollider2D*> hits(Vec2 at, float r) {
        return Physics2D::OverlapCircleAll(at, r);
    }
};

TEST_F(Physics2DTest, TouchingCirclesOverlapAndSeparatedOnesDoNot) {
    struct Case {
        float distance;
        bool overlaps;
    } cases[] = {{0.0f, true}, {1.0f, true}, {1.5f, true}, {1.5001f, false}, {3.0f, false}};
    for (auto& c : cases) {
        CircleCollider2D* b = ball({c.distance, 0}, 1.0f);
        auto found = hits({0, 0}, 0.5f);
        EXPECT_EQ(std::count(found.begin(), found.end(), b) == 1, c.overlaps)
            << "distance " << c.distance;
        world().DestroyImmediate(b->gameObject());
    }
}

// The game's scale: the canvas is scaled by 10/1920, balls are 128 canvas units apart and
// their colliders grow from 60 to 64; the search radius is 0.35 world units.
TEST_F(Physics2DTest, OnlySideBySideNeighboursTouchAndOnlyAfterTheGrowth) {
    GameObject* canvas = world().CreateObject("Canvas");
    canvas->setLocalScale({10.0f / 1920, 10.0f / 1920, 1});
    CircleCollider2D* me = ball({0, 0}, 60, canvas);
    CircleCollider2D* right = ball({128, 0}, 60, canvas);
    CircleCollider2D* diagonal = ball({128, 128}, 60, canvas);
    Vec2 at = me->worldCentre();
    EXPECT_EQ(hits(at, 0.35f), std::vector<CircleCollider2D*>{me});
    for (auto* c : {me, right, diagonal}) c->SetRadius(64);
    EXPECT_NEAR(right->worldRadius(), 64 * 10.0f / 1920, 1e-6f);
    EXPECT_EQ(hits(at, 0.35f), (std::vector<CircleCollider2D*>{me, right}));
}

TEST_F(Physics2DTest, ColliderFollowsItsObjectsMovesScaleAndOffsetAtOnce) {
    CircleCollider2D* c = ball({0, 0}, 1.0f);
    EXPECT_EQ(hits({5, 0}, 0.1f).size(), 0u);
    // Moved after a query in the same frame: the next query sees the new place.
    c->gameObject()->setPosition({5, 0, 0});
    EXPECT_EQ(hits({5, 0}, 0.1f).size(), 1u);
    EXPECT_EQ(hits({0, 0}, 0.1f).size(), 0u);
    c->gameObject()->setLocalScale({-3, 1, 1});  // |scale.x| scales the radius
    EXPECT_EQ(hits({7.9f, 0}, 0.0f).size(), 1u);
    c->SetOffset({10, 0});  // local units: 30 world units to the left under a scale of -3
    EXPECT_EQ(hits({-25, 0}, 0.5f).size(), 1u);
    EXPECT_EQ(hits({5, 0}, 0.5f).size(), 0u);
}

TEST_F(Physics2DTest, MovingAParentMovesItsChildrensColliders) {
    GameObject* board = world().CreateObject("board");
    CircleCollider2D* c = ball({1, 0}, 0.5f, board);
    EXPECT_EQ(hits({1, 0}, 0.1f).size(), 1u);
    board->setPosition({0, 10, 0});
    EXPECT_EQ(hits({1, 10}, 0.1f), std::vector<CircleCollider2D*>{c});
    EXPECT_TRUE(hits({1, 0}, 0.1f).empty());
}

TEST_F(Physics2DTest, InactiveAndDestroyedCollidersAreLeftOut) {
    CircleCollider2D* a = ball({0, 0}, 1);
    CircleCollider2D* b = ball({0.5f, 0}, 1);
    CircleCollider2D* c = ball({-0.5f, 0}, 1);
    b->gameObject()->SetActive(false);
    world().Destroy(c->gameObject());
    step(1);
    EXPECT_EQ(hits({0, 0}, 0.1f), std::vector<CircleCollider2D*>{a});
    b->gameObject()->SetActive(true);
    EXPECT_EQ(hits({0, 0}, 0.1f), (std::vector<CircleCollider2D*>{a, b}));
    EXPECT_EQ(Physics2D::colliderCount(), 2);
}

TEST_F(Physics2DTest, ResultsComeInCreationOrder) {
    std::vector<CircleCollider2D*> made;
    for (int i = 0; i < 20; ++i)
        made.push_back(ball({static_cast<float>((i * 7) % 20) * 0.1f, 0}, 0.5f));
    EXPECT_EQ(hits({1, 0}, 5), made);
    EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, 5), made.front());
    EXPECT_EQ(Physics2D::OverlapCircle({100, 0}, 1), nullptr);
}

TEST_F(Physics2DTest, TenThousandCollidersAgreeWithABruteForceCheck) {
    std::vector<CircleCollider2D*> all;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            all.push_back(ball({x * 0.667f, y * 0.667f},
                               0.3333f * (0.8f + 0.4f * ((x * 31 + y * 17) % 10) / 10.0f)));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-1, 68), rad(0, 1.5f);
    for (int q = 0; q < 200; ++q) {
        Vec2 at{pos(rng), pos(rng)};
        float r = rad(rng);
        std::vector<CircleCollider2D*> expected;
        for (auto* c : all)
            if (Vec2::Distance(c->worldCentre(), at) < c->worldRadius() + r - 1e-4f)
                expected.push_back(c);
        auto found = hits(at, r);
        // Shapes within a hair of touching may go either way; everything clearly inside must be
        // found.
        for (auto* c : expected) EXPECT_NE(std::find(found.begin(), found.end(), c), found.end());
        for (auto* c : found)
            EXPECT_LE(Vec2::Distance(c->worldCentre(), at), c->worldRadius() + r + 1e-4f);
    }
}

// Many colliders close together are queried through a grid, a few or thinly spread ones through
// the tree: both must answer exactly alike, at the edge of touching too.
TEST_F(Physics2DTest, TheGridAndTheTreeGiveTheSameAnswers) {
    std::vector<CircleCollider2D*> board;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            board.push_back(ball({x * 0.667f, y * 0.667f}, 0.3333f + 0.01f * ((x + y) % 3)));
    std::vector<std::pair<Vec2, float>> queries;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-1, 6), rad(0, 1.2f);
    for (int q = 0; q < 300; ++q) queries.push_back({{pos(rng), pos(rng)}, rad(rng)});
    // Exactly touching a ball, and a hair either side of it.
    for (float d : {0.0f, -1e-6f, 1e-6f, -1e-4f, 1e-4f})
        for (CircleCollider2D* c : {board[0], board[27], board[63]})
            queries.push_back({c->worldCentre() + Vec2{c->worldRadius() + 0.25f + d, 0}, 0.25f});
    std::vector<std::vector<CircleCollider2D*>> onGrid;
    for (auto& [at, r] : queries) onGrid.push_back(hits(at, r));
    // One far away spreads the colliders too thinly for a grid: the tree answers now.
    ball({1e6f, 1e6f}, 0.5f);
    for (size_t i = 0; i < queries.size(); ++i)
        EXPECT_EQ(hits(queries[i].first, queries[i].second), onGrid[i]) << "query " << i;
}

TEST_F(Physics2DTest, AGridQueryFollowsMovesAndWiderQueries) {
    std::vector<CircleCollider2D*> board;
    for (int i = 0; i < 40; ++i) board.push_back(ball({i * 1.0f, 0}, 0.4f));
    EXPECT_EQ(hits({5, 0}, 0.1f), std::vector<CircleCollider2D*>{board[5]});
    // Moved in the same frame: the next query sees it where it is.
    board[5]->gameObject()->setLocalPosition({20.5f, 0, 0});
    EXPECT_TRUE(hits({5, 0}, 0.1f).empty());
    EXPECT_EQ(hits({20.5f, 0}, 0.15f),
              (std::vector<CircleCollider2D*>{board[5], board[20], board[21]}));
    // A query reaching further than any before still finds everything it touches.
    EXPECT_EQ(hits({30, 0}, 2.7f).size(), 7u);
}

TEST_F(Physics2DTest, EachWorldQueriesOnlyItsOwnColliders) {
    ball({0, 0}, 1);
    {
        World other;  // becomes the current world while it lives
        GameObject* g = other.CreateObject("elsewhere");
        g->AddComponent<CircleCollider2D>();
        EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1).size(), 1u);
        EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1).front()->gameObject(), g);
    }
    EXPECT_EQ(hits({0, 0}, 1).size(), 1u);
    EXPECT_EQ(Physics2D::colliderCount(), 1);
}

}  // namespace
