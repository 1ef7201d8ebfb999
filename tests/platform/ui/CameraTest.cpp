// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Camera.h"
#include "support/WorldFixture.h"

namespace {

// Checks which camera Camera::main() returns as cameras are flagged, deactivated, copied,
// destroyed or made in a second world. addCamera puts each one on its own object in the fixture's
// world, so creation order decides between several that qualify. The tests change one condition at
// a time and ask again, which shows that the answer follows the current state.
class CameraTest : public WorldFixture {
  protected:
    Camera* addCamera(const std::string& name, bool isMain = true) {
        auto* c = world().CreateObject(name)->AddComponent<Camera>();
        c->isMain = isMain;
        return c;
    }
};

TEST_F(CameraTest, MainIsTheFirstActiveCameraMarkedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* side = addCamera("Side", false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = addCamera("First");
    Camera* second = addCamera("Second");
    EXPECT_EQ(Camera::main(), first);

    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    first->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), first);

    first->isMain = false;
    EXPECT_EQ(Camera::main(), second);
    side->isMain = true;
    EXPECT_EQ(Camera::main(), side);  // made before the others
}

TEST_F(CameraTest, ADestroyedCameraIsNoLongerMainAndACopyCanBe) {
    Camera* first = addCamera("First");
    GameObject* copy = world().Instantiate(*first->gameObject());
    EXPECT_EQ(Camera::main(), first);
    world().Destroy(first->gameObject());
    // Destroy is checked only after a frame has run, while DestroyImmediate below is checked
    // straight away.
    step();
    EXPECT_EQ(Camera::main(), copy->GetComponent<Camera>());
    world().DestroyImmediate(copy);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ACameraOfAnotherWorldIsNotThisWorldsMain) {
    Camera* here = addCamera("Here");
    {
        World other;  // current while it lives
        EXPECT_EQ(Camera::main(), nullptr);
        Camera* there = other.CreateObject("There")->AddComponent<Camera>();
        EXPECT_EQ(Camera::main(), there);
    }
    // The inner world has gone out of scope, so the fixture's world answers again with the camera
    // it had before.
    EXPECT_EQ(Camera::main(), here);
}

}  // namespace
