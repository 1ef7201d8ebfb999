// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "services/Timer.h"
#include "support/WorldFixture.h"

namespace {
// An empty component whose object carries the timer's tasks. Whether that object is active and
// alive decides whether they run.
class TimerHost : public Component {
    CP_COMPONENT(TimerHost)
};

// Timer is static, so it is reset on both sides of each test and given a fresh host each time.
// Tests schedule note() tasks, let game time pass and then read the list of runs.
class TimerTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Timer::ResetForTests();
        host_ = world().CreateObject("GameUtil")->AddComponent<TimerHost>();
        Timer::Init(host_);
    }
    void TearDown() override {
        Timer::ResetForTests();
        WorldFixture::TearDown();
    }
    // A task that records its tag and the game time it ran at.
    Timer::Task note(const std::string& tag) {
        // The tag is copied, as the task runs long after the caller's string may be gone.
        return [this, tag] { runs.push_back({tag, world().time()}); };
    }
    struct Run {
        std::string tag;
        // Game time in seconds.
        double at;
    };
    std::vector<Run> runs;
    TimerHost* host_ = nullptr;
};

// Tasks run on frames, so one may come up to a frame later than its exact due time.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Scheduling under a pending name cancels the earlier task and counts the delay from now: 0.5 +
// 1.0 = 1.5 s. The first would have been due at 1.0 s.
TEST_F(TimerTest, SchedulingANameAgainReplacesThePendingTask) {
    Timer::Schedule("n", 1.0f, note("first"));
    seconds(0.5);
    Timer::Schedule("n", 1.0f, note("second"));
    seconds(2.0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].tag, "second");
    EXPECT_NEAR(runs[0].at, 1.5, kFrameSeconds + 1e-6);
    EXPECT_FALSE(Timer::IsScheduled("n"));
}

TEST_F(TimerTest, StopScheduleCancelsOnlyWhatIsPending) {
    Timer::Schedule("a", 0.5f, note("a"));
    Timer::Schedule("b", 0.5f, note("b"));
    Timer::StopSchedule("a");
    EXPECT_FALSE(Timer::IsScheduled("a"));
    // An unknown name is ignored.
    Timer::StopSchedule("never used");
    seconds(1.0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].tag, "b");
    Timer::StopSchedule("b");  // already ran: nothing to stop
    Timer::Schedule("a", 0.1f, note("a again"));
    seconds(0.2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].tag, "a again");
}

// The name's entry is removed after the task returns, and that also removes the entry the task has
// just made for its successor. The inner task still runs, 0.5 s after the outer one, but it can no
// longer be found or stopped by name.
TEST_F(TimerTest, TaskReSchedulingItsOwnNameLeavesTheNewOneUncancellable) {
    Timer::Schedule("self", 0.2f, [this] {
        note("outer")();
        Timer::Schedule("self", 0.5f, note("inner"));
    });
    seconds(0.25);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(Timer::IsScheduled("self"));
    Timer::StopSchedule("self");  // the entry is gone, so this cannot reach the new task
    seconds(1.0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].tag, "inner");
    EXPECT_NEAR(runs[1].at - runs[0].at, 0.5, kFrameSeconds + 1e-6);
}

// A delay that has already passed still waits for a frame, so both tasks run at 1/60 s.
TEST_F(TimerTest, ZeroOrNegativeDelayRunsOnTheNextFrame) {
    Timer::Schedule(0.0f, note("zero"));
    Timer::Schedule("neg", -1.0f, note("negative"));
    EXPECT_TRUE(runs.empty());  // never inside the scheduling call
    step();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].at, kFrameSeconds, 1e-9);
    EXPECT_NEAR(runs[1].at, kFrameSeconds, 1e-9);
}

// Order follows the due time, not the order of the calls. The two tasks added at 0.05 s are due at
// 0.15 and 0.25 s and so fall between the first two.
TEST_F(TimerTest, UnnamedTasksRunInTheOrderOfTheirEndTimes) {
    Timer::Schedule(0.3f, note("0.3"));
    Timer::Schedule(0.1f, note("0.1"));
    seconds(0.05);
    Timer::Schedule(0.1f, note("0.15"));
    Timer::Schedule(0.2f, note("0.25"));
    seconds(0.5);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].tag, "0.1");
    EXPECT_EQ(runs[1].tag, "0.15");
    EXPECT_EQ(runs[2].tag, "0.25");
    EXPECT_EQ(runs[3].tag, "0.3");
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_LE(runs[i - 1].at, runs[i].at);
}

// Deactivating the host ends its tasks for good, and activating it again does not bring them back.
// The names stay behind, so IsScheduled can be true for a task that will not run.
TEST_F(TimerTest, DeactivatedHostDropsPendingTasksButKeepsTheirNames) {
    Timer::Schedule("named", 0.5f, note("named"));
    Timer::Schedule(0.5f, note("plain"));
    host_->gameObject()->SetActive(false);
    host_->gameObject()->SetActive(true);
    seconds(1.0);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(Timer::IsScheduled("named"));
    Timer::StopSchedule("named");  // a dead entry: removed, nothing else
    EXPECT_FALSE(Timer::IsScheduled("named"));
    // The name can be used again as usual after its dead entry is gone.
    Timer::Schedule("named", 0.1f, note("later"));
    seconds(0.2);
    ASSERT_EQ(runs.size(), 1u);
}

// A host that has been destroyed counts as no host at all, so scheduling throws just as it does
// after a reset with no Init.
TEST_F(TimerTest, DestroyedHostDropsTasksAndSchedulingWithoutHostThrows) {
    Timer::Schedule("x", 0.5f, note("x"));
    world().Destroy(host_->gameObject());
    seconds(1.0);
    EXPECT_TRUE(runs.empty());
    EXPECT_THROW(Timer::Schedule(0.1f, note("y")), std::logic_error);
    Timer::StopSchedule("x");  // harmless
    Timer::ResetForTests();
    EXPECT_THROW(Timer::Schedule("z", 0.1f, note("z")), std::logic_error);
}

// The exception is caught and logged, and tasks due later still run. It cuts the failing task's
// sequence short before the step that removes the name, so IsScheduled goes on answering true.
TEST_F(TimerTest, FailingTaskEndsItsSequenceAndKeepsItsName) {
    Timer::Schedule("bad", 0.1f, [] { throw std::runtime_error("boom"); });
    Timer::Schedule(0.2f, note("after"));
    seconds(0.5);
    EXPECT_TRUE(log.contains(LogLevel::Error, "boom"));
    EXPECT_TRUE(Timer::IsScheduled("bad"));
    ASSERT_EQ(runs.size(), 1u);  // the frame went on
}
}  // namespace
