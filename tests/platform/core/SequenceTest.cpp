// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/WorldFixture.h"

// Checks when sequences started on a component resume and what ends them. The tests hand small
// coroutines to the host, step the world by a fixed frame of 1/60 second and read what the
// coroutines wrote through pointers. Those pointers are copied into the coroutine's frame, so the
// vectors and flags behind them must live until the sequence has finished or been stopped.
class SequenceTest : public WorldFixture {
protected:
    Recorder* host = nullptr;
    void SetUp() override {
        // The base set-up comes first because creating the host needs its world.
        WorldFixture::SetUp();
        host = world().CreateObject("Host")->AddComponent<Recorder>();
    }
};

namespace {
Sequence waitThenMark(float s, std::vector<double>* at, World* w) {
    co_await WaitSeconds{s};
    at->push_back(w->time());
}
Sequence frameSteps(std::vector<long>* frames, World* w, int n) {
    for (int i = 0; i < n; ++i) {
        frames->push_back(w->frameCount());
        co_await NextFrame{};
    }
}
Sequence until(bool* flag, int* resumed) {
    co_await WaitUntil{[flag] { return *flag; }};
    ++*resumed;
}
}  // namespace

TEST_F(SequenceTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    std::vector<long> frames;
    host->StartCoroutine(frameSteps(&frames, &world(), 3));
    EXPECT_EQ(frames, (std::vector<long>{0}));
    step();
    step();
    EXPECT_EQ(frames, (std::vector<long>{0, 1, 2}));
    // The third NextFrame is still pending here: the loop ends on the next frame, and the sequence
    // stops counting as running.
    step(3);
    EXPECT_EQ(world().runningSequenceCount(), 0);
}

TEST_F(SequenceTest, WaitSecondsEndsOnTheFirstFrameAtOrAfterTheDelay) {
    std::vector<double> at;
    host->StartCoroutine(waitThenMark(1.5f, &at, &world()));
    host->StartCoroutine(waitThenMark(0.2f, &at, &world()));
    host->StartCoroutine(waitThenMark(0.0f, &at, &world()));
    EXPECT_TRUE(at.empty()) << "a zero wait still waits for a later frame";
    step();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 1.0 / 60, 1e-9);
    step(11);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1], 0.2, 1e-9);
    // The two short waits ended on frames 1 and 12. Now 1 + 11 + 77 = 89 frames make about 1.483
    // seconds, still short of 1.5; frame 90 ends the long wait.
    step(77);
    EXPECT_EQ(at.size(), 2u);
    step();
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[2], 1.5, 1e-9);
}

TEST_F(SequenceTest, WaitUntilChecksFromTheNextFrame) {
    bool flag = true;
    int resumed = 0;
    // The condition is true already, yet the body must not resume inside StartCoroutine.
    host->StartCoroutine(until(&flag, &resumed));
    EXPECT_EQ(resumed, 0);
    step();
    EXPECT_EQ(resumed, 1);
    flag = false;
    host->StartCoroutine(until(&flag, &resumed));
    step(5);
    EXPECT_EQ(resumed, 1);
    flag = true;
    step();
    EXPECT_EQ(resumed, 2);
}

TEST_F(SequenceTest, StoppedByHandleDeactivationAndDestruction) {
    std::vector<double> at;
    auto h = host->StartCoroutine(waitThenMark(0.1f, &at, &world()));
    host->StopCoroutine(h);
    host->StopCoroutine(h);  // stopping twice is harmless
    // The 0.1 second wait would end on frame 6, so ten frames show that it was cancelled and is
    // not merely late.
    step(10);
    EXPECT_TRUE(at.empty());

    host->StartCoroutine(waitThenMark(0.1f, &at, &world()));
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    step(10);
    EXPECT_TRUE(at.empty()) << "deactivation stops the host's sequences for good";

    host->StartCoroutine(waitThenMark(0.1f, &at, &world()));
    world().Destroy(host->gameObject());
    step(10);
    EXPECT_TRUE(at.empty());
}

TEST_F(SequenceTest, CannotStartOnAnInactiveHost) {
    std::vector<double> at;
    host->gameObject()->SetActive(false);
    auto h = host->StartCoroutine(waitThenMark(0.0f, &at, &world()));
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.contains(LogLevel::Error, "inactive"));
}

namespace {
Sequence throwsLater() {
    co_await NextFrame{};
    throw std::runtime_error("sequence failed");
}
}  // namespace

TEST_F(SequenceTest, AnExceptionEndsTheSequenceWithAnErrorNamingTheHost) {
    host->StartCoroutine(throwsLater());
    step(2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "sequence failed"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "'Host'"));
    EXPECT_EQ(world().runningSequenceCount(), 0);
}
