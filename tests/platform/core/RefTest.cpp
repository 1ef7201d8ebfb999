// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "support/WorldFixture.h"

using RefTest = WorldFixture;

// Equal handles hash alike, alive or dead, so a handle stays findable in a set after its object
// is gone; "destroyed equals none" is the comparison with none.
TEST_F(RefTest, EqualityAndHashAgreeAcrossDeath) {
    GameObject* a = world().CreateObject("A");
    GameObject* b = world().CreateObject("B");
    Ref<GameObject> ra(a), ra2(a), rb(b);
    std::unordered_set<Ref<GameObject>> set{ra, rb};
    EXPECT_EQ(ra, ra2);
    EXPECT_NE(ra, rb);

    world().DestroyImmediate(a);
    world().DestroyImmediate(b);
    EXPECT_TRUE(ra == nullptr);
    EXPECT_FALSE(ra.alive());
    // Two dead handles of different objects stay different keys.
    EXPECT_NE(ra, rb);
    EXPECT_EQ(ra, ra2);
    EXPECT_EQ(std::hash<Ref<GameObject>>()(ra), std::hash<Ref<GameObject>>()(ra2));
    EXPECT_EQ(set.count(ra2), 1u);
    EXPECT_EQ(set.erase(ra), 1u);
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(Ref<GameObject>(), nullptr);
}

#ifndef NDEBUG
TEST_F(RefTest, DereferencingADeadHandleStopsTheDebugBuild) {
    GameObject* a = world().CreateObject("A");
    Ref<GameObject> r(a);
    world().DestroyImmediate(a);
    EXPECT_DEATH((void)r->name(), "dereferenced a handle whose object is destroyed");
}
#endif
