// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/Recorder.h"
#include "support/WorldFixture.h"

// Pins down which calls a component gets over its life, in what order and how often. Recorders
// append tagged entries such as "A.Update" to one shared list, so the order between components
// shows as well as the order within one. A test changes the world, steps some frames, then
// compares what take() returns and starts again from an empty list.
class LifecycleTest : public WorldFixture {
protected:
    std::vector<std::string> calls;
    Recorder* add(GameObject* g, const std::string& tag) {
        auto* r = g->AddComponent<Recorder>();
        // Set only after AddComponent returns, so on an active object Awake and OnEnable have
        // already passed unrecorded. To see them, deactivate the object before calling add().
        r->calls = &calls;
        r->tag = tag;
        return r;
    }
    // The calls made so far, then forget them.
    std::vector<std::string> take() {
        auto out = calls;
        calls.clear();
        return out;
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CreationActivationFirstFrameThenTicks) {
    auto* g = world().CreateObject("G");
    calls.clear();
    // Components added to an active object are created and activated at once.
    auto* r = g->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty()) << "fields are set after AddComponent returns, so nothing was recorded";
    r->calls = &calls;
    step();
    EXPECT_EQ(take(), (Calls{"R.Start", "R.Update"}));
    step();
    EXPECT_EQ(take(), (Calls{"R.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetTheirCallsOnFirstActivation) {
    auto* g = world().CreateObject("G");
    g->SetActive(false);
    add(g, "A");
    step(3);
    EXPECT_TRUE(take().empty());
    g->SetActive(true);
    // Awake and OnEnable run inside SetActive itself, while Start waits for the next step.
    EXPECT_EQ(take(), (Calls{"A.Awake", "A.OnEnable"}));
    step();
    EXPECT_EQ(take(), (Calls{"A.Start", "A.Update"}));
    g->SetActive(false);
    EXPECT_EQ(take(), (Calls{"A.OnDisable"}));
    step();
    EXPECT_TRUE(take().empty()) << "no ticks while inactive";
    g->SetActive(true);
    EXPECT_EQ(take(), (Calls{"A.OnEnable"})) << "created and started once only";
}

TEST_F(LifecycleTest, TicksRunInCreationOrderAndNewComponentsStartNextFrame) {
    auto* g1 = world().CreateObject("G1");
    auto* g2 = world().CreateObject("G2");
    // B is added first although its object is the younger one, so the expected order follows the
    // components' age, not the objects'.
    auto* b = add(g2, "B");
    add(g1, "A");
    step();
    take();
    bool added = false;
    b->onUpdate = [&] {
        // The flag keeps the hook from adding another C on a later update.
        if (!added) add(g2, "C");
        added = true;
    };
    step();
    EXPECT_EQ(take(), (Calls{"B.Update", "A.Update"})) << "C is created now but ticks from the next frame";
    b->onUpdate = nullptr;
    step();
    // Pending Start calls run before any Update, so C starts first yet updates last.
    EXPECT_EQ(take(), (Calls{"C.Start", "B.Update", "A.Update", "C.Update"}));
}

TEST_F(LifecycleTest, DestroyRunsAtTheEndOfTheFrameAndHandlersRunOnce) {
    auto* parent = world().CreateObject("P");
    auto* child = world().CreateObject("C", parent);
    add(parent, "P");
    add(child, "C");
    step();
    take();
    world().Destroy(parent);
    // A second request for the same object must not make its handlers run twice.
    world().Destroy(parent);
    EXPECT_TRUE(take().empty());
    step();
    // Doomed objects still get this frame's Update. Then the whole tree is disabled, parent first,
    // before any OnDestroy.
    EXPECT_EQ(take(), (Calls{"P.Update", "C.Update", "P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    step();
    EXPECT_TRUE(take().empty());
}

TEST_F(LifecycleTest, DelayedAndImmediateDestruction) {
    auto* a = world().CreateObject("A");
    auto* b = world().CreateObject("B");
    Ref<GameObject> ra(a), rb(b);
    world().Destroy(a, 0.5f);
    // 29 frames are about 0.483 s, just short of the delay.
    step(29);
    EXPECT_TRUE(ra);
    step();
    EXPECT_FALSE(ra) << "30 frames are 0.5 s";
    add(b, "B");
    take();
    world().DestroyImmediate(b);
    EXPECT_FALSE(rb);
    EXPECT_EQ(take(), (Calls{"B.OnDisable", "B.OnDestroy"}));
}

TEST_F(LifecycleTest, NeverActivatedComponentsGetNoDestroyCall) {
    auto* g = world().CreateObject("G");
    g->SetActive(false);
    add(g, "A");
    world().DestroyImmediate(g);
    // The recorder was connected while inactive, so an OnDisable or OnDestroy call would have
    // shown up here.
    EXPECT_TRUE(take().empty());
}

TEST_F(LifecycleTest, ExceptionsAreLoggedWithNamesAndTheFrameGoesOn) {
    auto* g = world().CreateObject("Broken");
    auto* bad = add(g, "X");
    bad->onUpdate = [] { throw std::runtime_error("boom"); };
    auto* g2 = world().CreateObject("Fine");
    add(g2, "Y");
    step();
    // X.Update is in the list because it is recorded before the hook throws, and Y.Update shows
    // that the exception stopped only X.
    EXPECT_EQ(take(), (Calls{"X.Start", "Y.Start", "X.Update", "Y.Update"}));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Recorder on 'Broken'"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "boom"));
}

TEST_F(LifecycleTest, TimeAdvancesInExactSixtieths) {
    step(90);
    EXPECT_DOUBLE_EQ(world().time(), 1.5);
    EXPECT_FLOAT_EQ(world().deltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(world().frameCount(), 90);
    // The 5 s frame adds only 20 sixtieths, taking the time from 1.5 to about 1.833.
    world().Step(5.0);
    EXPECT_NEAR(world().time(), 1.5 + 1.0 / 3.0, 1e-9) << "a long frame is capped at 1/3 s";
}
