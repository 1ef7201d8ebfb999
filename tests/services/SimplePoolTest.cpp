// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "services/SimplePool.h"
#include "support/WorldFixture.h"

// Exercises a pool that keeps inactive instances of a prefab and hands them out again. Preload
// fills the queue, Spawn takes the oldest waiting instance or makes a new one when none is left,
// and Despawn puts an instance back. The pools are static state shared by the tests, so they are
// reset both before and after each one. The prefab file has to be written before it is loaded, and
// that loaded prefab is the key by which a pool is found.
class SimplePoolTest : public WorldFixture {
  protected:
    std::shared_ptr<Prefab> effect;
    void SetUp() override {
        WorldFixture::SetUp();
        SimplePool::Reset();
        writeAsset("Prefabs/Fx.json", R"({"name": "Fx"})");
        effect = Resources::LoadPrefab("Prefabs/Fx");
    }
    void TearDown() override {
        SimplePool::Reset();
        WorldFixture::TearDown();
    }
};

// Names are numbered from 1 in the order of making, and the count covers only instances that wait
// in the pool. Spawning follows the order of making, first in, first out.
TEST_F(SimplePoolTest, PreloadMakesNamedInactiveChildrenAndSpawnsReuseOldestFirst) {
    auto* parent = world().CreateObject("Parent");
    auto made = SimplePool::Preload(effect, 20, parent);
    ASSERT_EQ(made.size(), 20u);
    EXPECT_EQ(parent->childCount(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(parent->GetChild(i)->name(), "Fx (" + std::to_string(i + 1) + ")");
        EXPECT_FALSE(parent->GetChild(i)->activeSelf());
    }
    EXPECT_EQ(SimplePool::GetStackCount(effect), 20);
    for (int i = 0; i < 20; ++i) {
        GameObject* g = SimplePool::Spawn(effect, {1, 2, 0}, 0);
        EXPECT_EQ(g, made[i]);
        EXPECT_TRUE(g->activeSelf());
        EXPECT_EQ(g->position(), (Vec3{1, 2, 0})) << "a reused instance is placed in world space";
    }
    // The queue is empty after twenty spawns, so this one is made on the spot; it continues the
    // numbering and goes under the pool's parent.
    GameObject* fresh = SimplePool::Spawn(effect, {3, 0, 0}, 0);
    EXPECT_EQ(fresh->name(), "Fx (21)");
    EXPECT_EQ(fresh->parent(), parent);
    EXPECT_EQ(fresh->localPosition(), (Vec3{3, 0, 0}))
        << "a new instance under a parent is placed relative to it";
}

TEST_F(SimplePoolTest, APoolKeepsItsFirstParentAndPreloadOnlyTopsUp) {
    auto* first = world().CreateObject("First");
    auto* second = world().CreateObject("Second");
    SimplePool::Preload(effect, 2, first);
    // The amount is a target, not an addition: with two waiting, one more is made, and it goes
    // under the first parent.
    SimplePool::Preload(effect, 3, second);
    EXPECT_EQ(first->childCount(), 3);
    EXPECT_EQ(second->childCount(), 0);
    EXPECT_EQ(SimplePool::GetStackCount(effect), 3);
}

TEST_F(SimplePoolTest, UnpooledTemplatesAndForeignObjects) {
    EXPECT_EQ(SimplePool::GetStackCount(effect), 0);
    EXPECT_EQ(SimplePool::GetStackCount(nullptr), 0);
    GameObject* g = SimplePool::Spawn(effect, {4, 5, 0}, 0);
    EXPECT_EQ(g->parent(), nullptr);
    EXPECT_EQ(g->position(), (Vec3{4, 5, 0}));
    // Spawning without a Preload had already set up a pool, so the instance can return to it and
    // is counted.
    SimplePool::Despawn(g);
    EXPECT_EQ(SimplePool::GetStackCount(effect), 1);

    auto* stranger = world().CreateObject("Stranger");
    Ref<GameObject> ref(stranger);
    SimplePool::Despawn(stranger);
    EXPECT_TRUE(log.contains(
        LogLevel::Info, "Object 'Stranger' wasn't spawned from a pool. Destroying it instead."));
    // Destruction takes effect as the frame runs, so the reference is checked only after a step.
    step();
    EXPECT_FALSE(ref);
}

TEST_F(SimplePoolTest, DestroyedQueuedInstancesAreSkippedAndClearPoolDestroysTracked) {
    auto made = SimplePool::Preload(effect, 2, nullptr);
    GameObject* holder = world().Find("ObjectPoolRoot");
    ASSERT_NE(holder, nullptr);
    // Destroyed while still queued; Spawn has to pass over the dead entry and give the second
    // instance.
    world().DestroyImmediate(made[0]);
    EXPECT_EQ(SimplePool::Spawn(effect), made[1]);
    Ref<GameObject> out(made[1]);
    // The surviving instance is out of the queue by now, yet the pool still tracks it and destroys
    // it.
    SimplePool::ClearPool();
    step();
    EXPECT_FALSE(out);
    EXPECT_EQ(SimplePool::GetStackCount(effect), 0);
}
