// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/core/TweenManager.h"
#include "platform/ui/Image.h"
#include "support/WorldFixture.h"

// Runs tweens through a stepped world and checks their values at chosen frames, their completion
// callbacks, and their removal when they finish or lose their target. TweenManager hands back a
// tween that is set up by chained calls, and the world advances it by 1/60 second a step, so a
// duration of one second takes 60 steps.
class TweenTest : public WorldFixture {};

// Starts one tween from its first tick.
class TweenStarter : public Component {
    CP_COMPONENT(TweenStarter)
public:
    GameObject* target = nullptr;
    bool done = false;
    void Update() override {
        // Without this latch Update would start another move on each frame.
        if (done) return;
        done = true;
        TweenManager::Move(target, {6, 0, 0}, 1.0f)->SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, LinearMoveReachesItsTargetOnTheLastFrameAndCallsBackOnce) {
    auto* g = world().CreateObject("G");
    int done = 0;
    TweenManager::Move(g, {6, 0, 0}, 1.0f)->SetEase(Ease::Linear).OnComplete([&] { ++done; });
    step(30);
    EXPECT_NEAR(g->position().x, 3.0, 1e-4);
    // Frame 59 is one short of the full second, which pins the callback to frame 60, the frame
    // that lands on 6.
    step(29);
    EXPECT_EQ(done, 0);
    step();
    EXPECT_FLOAT_EQ(g->position().x, 6);
    EXPECT_EQ(done, 1);
    step(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(world().tweens().activeCount(), 0);
}

TEST_F(TweenTest, EasingCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {{Ease::Linear, 0.25f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f}, {Ease::OutCubic, 0.5f, 0.875f},
                 {Ease::Flash, 0.0f, 0.0f},      {Ease::Flash, 1.0f, 1.0f},    {Ease::OutQuad, 1.0f, 1.0f}};
    // OutQuad at 0.5 gives 1 - 0.5 * 0.5 = 0.75, and OutCubic gives 1 - 0.5 * 0.5 * 0.5 = 0.875.
    for (auto& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease);
}

TEST_F(TweenTest, FlashMoveLandsExactlyOnItsTarget) {
    auto* g = world().CreateObject("G");
    TweenManager::Move(g, {1.25f, -3.5f, 0}, 1.0f)->SetEase(Ease::Flash);
    step(61);
    EXPECT_EQ(g->position(), (Vec3{1.25f, -3.5f, 0}));
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsOnTheNextOne) {
    auto* g = world().CreateObject("G");
    auto* host = world().CreateObject("Host");
    host->AddComponent<TweenStarter>()->target = g;
    step();
    // Had the tween advanced in the frame that made it, x would already be 6 / 60 = 0.1.
    EXPECT_FLOAT_EQ(g->position().x, 0);
    step(60);
    EXPECT_FLOAT_EQ(g->position().x, 6);
}

TEST_F(TweenTest, ADestroyedTargetStopsTheTweenWithoutCallingBack) {
    auto* g = world().CreateObject("G");
    bool called = false;
    TweenManager::Scale(g, {0.5f, 0.5f, 1}, 0.2f)->OnComplete([&] { called = true; });
    step(3);
    world().Destroy(g);
    // The scale would have completed on frame 12; 3 + 20 frames go well past that.
    step(20);
    EXPECT_FALSE(called);
    EXPECT_EQ(world().tweens().activeCount(), 0);
}

TEST_F(TweenTest, FadeLocalYAndNumbers) {
    auto* g = world().CreateObject("G");
    auto* img = g->AddComponent<Image>();
    img->color.a = 0;
    TweenManager::Fade(img, 0.75f, 0.5f)->SetEase(Ease::OutCubic);
    TweenManager::LocalMoveY(g, 100, 0.2f)->SetEase(Ease::Linear);
    std::vector<int64_t> seen;
    TweenManager::Int64(0, 150, 1.5f, [&](int64_t v) { seen.push_back(v); })->SetEase(Ease::Linear);
    step(6);
    EXPECT_NEAR(g->localPosition().y, 50, 1e-3);
    step(6);
    EXPECT_FLOAT_EQ(g->localPosition().y, 100);
    step(18);
    EXPECT_FLOAT_EQ(img->color.a, 0.75f);
    step(60);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 150);
    // The setter runs once a frame up to and including the last one: 1.5 seconds at 60 frames a
    // second gives 90 calls.
    EXPECT_EQ(seen.size(), 90u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}
