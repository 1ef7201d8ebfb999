// SPDX-License-Identifier: MIT
#include "game/ClusterPreview.h"
#include "game/PuzzleFixture.h"

// Checks the preview shown before a cluster is popped: a ring on every ball, and a label with the
// points the cluster would give. Pointer events are queued on the input and handled when a frame
// runs; the tests then compare the preview's ball list, its points, the active rings and the
// label. Pressing, hovering, sliding off, recolouring a ball and blocking taps each have to leave
// preview and board in step.
class ClusterPreviewTest : public PuzzleFixture {
  protected:
    void board(const std::vector<std::string>& rows) {
        layout("board", rows);
        row(1, 100000, 0, "board");
        playLevel();
        sounds();
    }
    // Dereferenced without a check, so a level has to be open before this is called.
    ClusterPreview& preview() { return *ClusterPreview::Instance(); }
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (Ball* b : preview().balls()) out.push_back(b->gameObject()->name());
        return out;
    }
    // Rings that are switched off stay under the preview object, so being active is what counts
    // and not being there.
    int activeRings() {
        int n = 0;
        for (GameObject* g : game()->gameObject()->Find("preview")->children())
            if (g->name() == "ring" && g->activeSelf()) ++n;
        return n;
    }
    Text* label() { return preview().points.get(); }
    void move(Vec2 p) {
        world().input().Queue({PointerEvent::Kind::Move, p});
        step();
    }
    Vec2 of(Ball* b) { return screenOf(b->gameObject()); }
};

TEST_F(ClusterPreviewTest, APressRingsTheWholeClusterAndShowsItsPointsAndTheReleasePopsIt) {
    board({"BBB.", "GGRB"});
    press(of(at(0, 1)));
    // The pressed ball comes first and the rest follow in search order. The blue ball at the lower
    // right touches the cluster only diagonally and stays out.
    EXPECT_EQ(shown(), (std::vector<std::string>{"b0_1", "b0_0", "b0_2"}));
    EXPECT_EQ(preview().shownPoints(), 50);
    EXPECT_EQ(activeRings(), 3);
    ASSERT_TRUE(label()->gameObject()->activeSelf());
    EXPECT_EQ(label()->text, "+50");
    // Three balls in the top row and four below; after the release the three blue ones are gone
    // and four remain.
    EXPECT_EQ(game()->mLeftBalls.size(), 7u) << "a press alone pops nothing";
    for (Ball* b : preview().balls())
        EXPECT_FLOAT_EQ(b->gameObject()->localRotation(), 0)
            << "the balls themselves stay as they are";

    release(of(at(0, 1)));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(activeRings(), 0);
    EXPECT_FALSE(label()->gameObject()->activeSelf());
    // The third ball of a cluster goes nine frames after the tap, so 20 are enough for the pop to
    // finish.
    step(20);
    EXPECT_EQ(game()->mLeftBalls.size(), 4u) << "released on the same ball: the cluster popped";
    expectNoErrors();
}

TEST_F(ClusterPreviewTest, SlidingOffCancelsAndPopsNothing) {
    board({"BBB.", "GGRB"});
    press(of(at(0, 0)));
    ASSERT_EQ(shown().size(), 3u);
    // Onto another ball of another cluster while still pressed: neither is previewed.
    move(of(at(1, 0)));
    EXPECT_TRUE(shown().empty());
    // Empty background, so the release lands on no ball and must not count as a tap.
    move({0, -600});
    release({0, -600});
    step(20);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(game()->mLeftBalls.size(), 7u);
    EXPECT_EQ(PlayerData::I().EliCount(), 0);
}

TEST_F(ClusterPreviewTest, HoverPreviewsOnlyWhileTapsAreTaken) {
    board({"BBB.", "GGRB"});
    move(of(at(1, 1)));
    EXPECT_EQ(shown(), (std::vector<std::string>{"b1_1", "b1_0"}));
    // 5 x 2 x 2 + 5 = 25 for the green pair.
    EXPECT_EQ(preview().shownPoints(), 25);
    EXPECT_FALSE(preview().pressed());
    move({0, -600});
    EXPECT_TRUE(shown().empty()) << "leaving the ball clears it";

    gm->canPlay = false;
    move(of(at(1, 1)));
    EXPECT_TRUE(shown().empty()) << "nothing is previewed while taps are ignored";
    // The pointer leaves the ball before taps are allowed again, so the next move enters it anew.
    move({0, -600});
    gm->canPlay = true;
    move(of(at(1, 1)));
    ASSERT_FALSE(shown().empty());
    gm->canPlay = false;
    // No pointer event is queued here: the preview has to notice the flag by itself in an ordinary
    // frame.
    step();
    EXPECT_TRUE(shown().empty()) << "a preview on show goes when taps stop being taken";
}

TEST_F(ClusterPreviewTest, ARefreshMeanwhileIsFollowed) {
    board({"BBB.", "GGRB"});
    move(of(at(0, 0)));
    ASSERT_EQ(shown().size(), 3u);
    // Turning the middle ball yellow cuts b0_0 off from b0_2. The pointer stays still, so the
    // change has to be picked up by the frame alone.
    at(0, 1)->Init(BallType::YELLOW);
    step();
    EXPECT_EQ(shown(), (std::vector<std::string>{"b0_0"}));
    EXPECT_EQ(preview().shownPoints(), 0);
    EXPECT_FALSE(label()->gameObject()->activeSelf()) << "a lone ball scores nothing";
}

TEST_F(ClusterPreviewTest, ALoneBallShakesInPlaceAsWellAsItsSound) {
    board({"BG"});
    Ball* a = at(0, 0);
    Vec3 before = a->gameObject()->position();
    press(of(a));
    EXPECT_EQ(shown(), (std::vector<std::string>{"b0_0"}));
    EXPECT_EQ(preview().shownPoints(), 0);
    release(of(a));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"nomatch"}));
    EXPECT_TRUE(a->shaking());
    float widest = 0;
    for (int f = 0; f < 30; ++f) {
        step();
        // The largest turn to either side, which must be clearly visible yet stay within
        // kShakeDegrees.
        widest = std::max(widest, std::abs(a->gameObject()->localRotation()));
        EXPECT_EQ(a->gameObject()->position().xy(), before.xy()) << "it turns, it does not move";
    }
    EXPECT_GT(widest, 4.0f);
    EXPECT_LE(widest, Ball::kShakeDegrees);
    // The 30 frames above are half a second, by which time the shake must be over.
    EXPECT_FALSE(a->shaking());
    EXPECT_FLOAT_EQ(a->gameObject()->localRotation(), 0) << "and ends upright";
    EXPECT_EQ(game()->mLeftBalls.size(), 2u);
}
