// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/Material.h"
#include "ui/EventPermeate.h"
#include "ui/GuideMask.h"

// The spotlight on a canvas: an overlay with its image, EventPermeate and marker child.
class GuideMaskTest : public UiFixture {
  protected:
    GameObject* overlay = nullptr;
    GuideMask* mask = nullptr;
    // The mask is handed this material but has to draw with a copy; writing to the shared one
    // would change it for every other user.
    std::shared_ptr<Material> templateMat = std::make_shared<Material>("spotlight");

    // The overlay is inactive while it is put together, so the mask has its material before the
    // first activation. Hand is the only child, and the tests reach the marker as child 0.
    void SetUp() override {
        UiFixture::SetUp();
        overlay = world().CreateObject("Spotlight", canvas);
        overlay->setSizeDelta({1080, 1920});
        overlay->SetActive(false);
        overlay->AddComponent<Image>();
        overlay->AddComponent<EventPermeate>();
        world().CreateObject("Hand", overlay)->setSizeDelta({120, 120});
        mask = overlay->AddComponent<GuideMask>();
        mask->mat = templateMat;
    }
    // The target has to be set before Restart, which throws without one, and the overlay is
    // switched on first because the tests expect the mask's own material from activation on.
    void start(GameObject* target) {
        mask->target = Ref<Image>(target->GetComponent<Image>());
        overlay->SetActive(true);
        mask->Restart();
    }
    // Read from the material rather than from the mask, so the tests see the value that is drawn;
    // currentRadius() is the mask's own figure.
    float radius() const { return mask->ownMaterial()->GetFloat("_Silder"); }
    // The corners are those of the 1080 by 1920 overlay around its centre. For a target at (200,
    // -300) the farthest is (-540, 960): the root of 740² + 1260², about 1461.2.
    static float farthestCorner(Vec2 c) {
        float best = 0;
        for (Vec2 k : {Vec2{-540, -960}, Vec2{-540, 960}, Vec2{540, 960}, Vec2{540, -960}})
            best = std::max(best, Vec2::Distance(k, c));
        return best;
    }
};

TEST_F(GuideMaskTest, UsesItsOwnCopyOfTheMaterialOnTheOverlay) {
    overlay->SetActive(true);
    ASSERT_TRUE(mask->ownMaterial());
    EXPECT_NE(mask->ownMaterial(), templateMat);
    EXPECT_EQ(overlay->GetComponent<Image>()->material, mask->ownMaterial());
    EXPECT_EQ(mask->ownMaterial()->shader(), "spotlight");
}

TEST_F(GuideMaskTest, StartsAtTheFarthestCornerAndSettlesOnHalfTheDiagonal) {
    auto* t = box("Target", {200, -300}, {100, 100});
    start(t);
    Vec4 c = mask->ownMaterial()->GetVector("_Center");
    EXPECT_NEAR(c.x, 200, 1e-3);
    EXPECT_NEAR(c.y, -300, 1e-3);
    float startR = farthestCorner({200, -300});
    EXPECT_NEAR(radius(), startR, 1e-2);
    // Half the diagonal of the 100 by 100 target: 0.5 * sqrt(20000) = 70.7107, the circle through
    // its corners.
    EXPECT_NEAR(mask->finalRadius(), 70.7107f, 1e-3);
    EXPECT_NEAR(overlay->GetChild(0)->position().x, t->position().x, 1e-5)
        << "the marker sits on the target";
    EXPECT_NEAR(overlay->GetChild(0)->position().y, t->position().y, 1e-5);
    EXPECT_TRUE(log.contains(LogLevel::Info, "image:"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "target:"));

    // Shrinks every frame, never below the final radius, and is there after a few smoothing times.
    float prev = radius();
    bool shrank = false;
    for (int i = 0; i < 180; ++i) {
        step();
        float r = radius();
        EXPECT_LE(r, prev + 1e-4f) << "frame " << i;
        EXPECT_GE(r, 70.7107f - 1e-3f) << "no overshoot at frame " << i;
        shrank = shrank || r < prev;
        prev = r;
    }
    EXPECT_TRUE(shrank);
    EXPECT_NEAR(radius(), 70.7107f, 0.05f);
}

TEST_F(GuideMaskTest, SmoothingTimeIsAboutAThirdOfASecond) {
    auto* t = box("Target", {0, 0}, {100, 100});
    start(t);
    float start0 = radius();
    // From the centre the farthest corner is about 1101.5 away, so the gap starts near 1030.7.
    // After 18 frames it has to lie between about 103 and 515.
    float gap0 = start0 - 70.7107f;
    step(18);  // 0.3 s: a critically damped step has closed most, not all, of the gap
    float gap = radius() - 70.7107f;
    EXPECT_LT(gap, gap0 * 0.5f);
    EXPECT_GT(gap, gap0 * 0.1f);
}

TEST_F(GuideMaskTest, ASecondGuideStartsAgainFromTheFarthestCorner) {
    auto* big = box("Big", {0, 400}, {300, 200});
    auto* small = box("Small", {-300, -600}, {60, 60});
    start(big);
    // Four seconds let the first circle settle at about 180.3, far from the 1771.8 where the
    // second one must begin. A radius or speed carried over from the first guide would show.
    step(240);
    EXPECT_NEAR(radius(), 0.5f * std::sqrt(300.f * 300 + 200 * 200), 0.05f);
    overlay->SetActive(false);
    start(small);
    EXPECT_NEAR(radius(), farthestCorner({-300, -600}), 1e-2);
    EXPECT_NEAR(mask->finalRadius(), 0.5f * std::sqrt(2.f) * 60, 1e-3);
    // Restart also hands the new target to EventPermeate; otherwise that component would still
    // hold the first guide's target.
    EXPECT_EQ(overlay->GetComponent<EventPermeate>()->target.get(), small);
}

TEST_F(GuideMaskTest, ScaledAndNestedTargetsAreMeasuredInCanvasUnits) {
    auto* holder = world().CreateObject("Holder", canvas);
    holder->setAnchoredPosition({100, 100});
    // The doubled holder acts on both offset and size: 100 + 2 * 10 = 120, 100 + 2 * 20 = 140, and
    // 50 units become 100, which gives 70.7107 again.
    holder->setLocalScale({2, 2, 1});
    auto* t = box("Target", {10, 20}, {50, 50}, holder);
    start(t);
    Vec4 c = mask->ownMaterial()->GetVector("_Center");
    EXPECT_NEAR(c.x, 120, 1e-3);
    EXPECT_NEAR(c.y, 140, 1e-3);
    EXPECT_NEAR(mask->finalRadius(), 70.7107f, 1e-3);
}

TEST_F(GuideMaskTest, ConfigurationErrorsStopRestartAndLeaveTheMaterialAlone) {
    overlay->SetActive(true);
    // 5 is a value no radius here would give. It must survive both failing calls, so Restart has
    // to check its parts before it writes anything.
    mask->ownMaterial()->SetFloat("_Silder", 5);
    EXPECT_THROW(mask->Restart(), std::exception) << "no target";
    auto* t = box("Target", {0, 0}, {100, 100});
    mask->target = Ref<Image>(t->GetComponent<Image>());
    overlay->GetChild(0)->setName("x");
    world().DestroyImmediate(overlay->GetChild(0));
    EXPECT_THROW(mask->Restart(), std::exception) << "no marker child";
    EXPECT_FLOAT_EQ(radius(), 5);
}

TEST_F(GuideMaskTest, ASettledSpotlightStopsWritingTheMaterial) {
    auto* t = box("Target", {0, 0}, {100, 100});
    start(t);
    // Ten seconds, well past the settling time, so that the mask has stopped before the marker
    // value goes in.
    step(600);
    float settled = mask->currentRadius();
    mask->ownMaterial()->SetFloat("_Silder", -1);  // a write would overwrite this marker value
    step(10);
    EXPECT_FLOAT_EQ(mask->currentRadius(), settled);
    EXPECT_FLOAT_EQ(radius(), -1);
}
