// SPDX-License-Identifier: MIT
// A level attempt's steps run on time while it is live and never once it has been left, even
// when the attempt's owner is gone; a step made while nothing is live never runs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "services/DelayedActions.h"
#include "services/LevelAttempt.h"
#include "support/WorldFixture.h"

namespace {
class AttemptHost : public Component {
    CP_COMPONENT(AttemptHost)
};

class LevelAttemptTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        DelayedActions::SetHost(world().CreateObject("host")->AddComponent<AttemptHost>());
    }
    void TearDown() override {
        DelayedActions::SetHost(nullptr);
        WorldFixture::TearDown();
    }
};

TEST_F(LevelAttemptTest, StepsRunOnTimeWhileLiveAndNeverOnceLeft) {
    // What happens to a step due 0.5 s after it was scheduled, the attempt being ended (or a
    // new one begun) after `endAfter` frames (0: never).
    enum class End { None, Leave, Begin };
    struct Case {
        const char* name;
        End end;
        int endAfter;
        bool runs;
    } cases[] = {
        {"the attempt lasts", End::None, 0, true},
        {"left before the step is due", End::Leave, 20, false},
        {"left on the frame before", End::Leave, 29, false},
        {"a new attempt begun meanwhile", End::Begin, 10, false},
        {"left after the step ran", End::Leave, 40, true},
    };
    for (const Case& c : cases) {
        LevelAttempt attempt;
        attempt.Begin();
        int ranAt = -1, frame = 0;
        attempt.Delay(0.5f, [&] { ranAt = frame; });
        for (frame = 1; frame <= 60; ++frame) {
            if (frame == c.endAfter) {
                if (c.end == End::Leave) attempt.Leave();
                if (c.end == End::Begin) attempt.Begin();
            }
            step();
        }
        if (c.runs)
            EXPECT_EQ(ranAt, 30) << c.name << ": on time, after 30 frames of 1/60 s";
        else
            EXPECT_EQ(ranAt, -1) << c.name;
    }
}

TEST_F(LevelAttemptTest, ScopedCallbacksAndOwnersThatGo) {
    int ran = 0;
    auto attempt = std::make_unique<LevelAttempt>();
    auto beforeAny = attempt->Scoped([&] { ++ran; });
    attempt->Begin();
    EXPECT_TRUE(attempt->live());
    auto first = attempt->Scoped([&] { ++ran; });
    first();
    first();
    EXPECT_EQ(ran, 2) << "a scoped step may run more than once while live";
    beforeAny();
    EXPECT_EQ(ran, 2) << "made while nothing was live";
    attempt->Leave();
    EXPECT_FALSE(attempt->live());
    first();
    attempt->Begin();
    first();
    EXPECT_EQ(ran, 2) << "a left attempt stays left when the next begins";
    auto second = attempt->Scoped([&] { ++ran; });
    attempt.reset();
    second();
    EXPECT_EQ(ran, 2) << "the attempt's owner is gone";
}
}  // namespace
