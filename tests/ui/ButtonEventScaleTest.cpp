// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Tween.h"
#include "ui/ButtonEventScale.h"
#include "ui/EventListener.h"

// Drives a button with simulated presses and reads its local scale after a set number of frames,
// to pin down the timing and end state of the press feedback. The fixture makes a plain button,
// and each test adds ButtonEventScale itself, because its order relative to other onDown
// assignments matters.
class ButtonEventScaleTest : public UiFixture {
  protected:
    GameObject* btn = nullptr;
    int clicks = 0;
    void SetUp() override {
        UiFixture::SetUp();
        btn = button("Btn", {0, 0}, {200, 100}, &clicks);
    }
    float scale() const { return btn->localScale().x; }
};

TEST_F(ButtonEventScaleTest, ShrinksWhilePressedAndGrowsBackWhenReleased) {
    btn->AddComponent<ButtonEventScale>();
    down({0, 0});  // the press frame; the tween advances from the next frame on
    step(6);       // 0.1 s
    EXPECT_LT(scale(), 1.0f);
    EXPECT_GT(scale(), 0.9f);
    // Twelve frames at 1/60 s make 0.2 s, the point where the shrink has reached its end value.
    step(6);  // 0.2 s
    EXPECT_FLOAT_EQ(scale(), 0.9f);
    EXPECT_FLOAT_EQ(btn->localScale().y, 0.9f);
    step(30);
    EXPECT_FLOAT_EQ(scale(), 0.9f) << "it stays small while held";
    up({0, 0});
    EXPECT_EQ(clicks, 1);
    step(6);
    EXPECT_GT(scale(), 0.9f);
    EXPECT_LT(scale(), 1.0f);
    step(6);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(ButtonEventScaleTest, AQuickTapEndsAtFullSize) {
    btn->AddComponent<ButtonEventScale>();
    tap({0, 0});
    // Half a second outlasts both the press and the release tween, so only the final state is
    // seen.
    step(30);
    EXPECT_FLOAT_EQ(scale(), 1.0f) << "the release tween, started last, decides the end state";
}

TEST_F(ButtonEventScaleTest, TemplatePressScaleIsUsed) {
    auto* s = btn->AddComponent<ButtonEventScale>();
    s->pressScale = {0.8f, 0.8f, 0.8f};
    down({0, 0});
    step(15);
    EXPECT_FLOAT_EQ(scale(), 0.8f);
}

// Feedback and callers share the single onDown slot by plain assignment, so whichever is set last
// wins.
TEST_F(ButtonEventScaleTest, OnDownSetBeforeIsReplacedAndOnDownSetAfterReplacesTheFeedback) {
    int earlier = 0, later = 0;
    EventListener::Get(btn)->onDown = [&earlier](GameObject*) { ++earlier; };
    btn->AddComponent<ButtonEventScale>();
    down({0, 0});
    step(15);
    EXPECT_EQ(earlier, 0) << "the feedback replaced the callback set before it";
    EXPECT_FLOAT_EQ(scale(), 0.9f);
    up({0, 0});
    // Lets the button grow back first; otherwise the full-size check below would start from a
    // shrunken button.
    step(15);

    EventListener::Get(btn)->onDown = [&later](GameObject*) { ++later; };
    down({0, 0});
    step(15);
    EXPECT_EQ(later, 1);
    EXPECT_FLOAT_EQ(scale(), 1.0f) << "the code set afterwards replaced the press feedback";
}
