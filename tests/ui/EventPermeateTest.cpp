// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "support/Recorder.h"
#include "ui/EventPermeate.h"

namespace {
// Only the pointer events of a Recorder's list (it records its lifecycle too).
std::vector<std::string> pointerCalls(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (auto& c : calls) {
        auto dot = c.rfind('.');
        std::string what = c.substr(dot + 1);
        if (what == "enter" || what == "exit" || what == "down" || what == "up" || what == "click")
            out.push_back(c);
    }
    return out;
}
}  // namespace

class EventPermeateTest : public UiFixture {
  protected:
    int targetClicks = 0, otherClicks = 0;
    GameObject* target = nullptr;
    GameObject* other = nullptr;
    GameObject* overlay = nullptr;
    EventPermeate* permeate = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        target = button("Target", {0, 0}, {100, 100}, &targetClicks);
        other = button("Other", {300, 0}, {100, 100}, &otherClicks);
        // Drawn after both buttons, over the whole canvas.
        overlay = box("Overlay", {0, 0}, {1080, 1920});
        permeate = overlay->AddComponent<EventPermeate>();
        permeate->target = Ref<GameObject>(target);
    }
};

TEST_F(EventPermeateTest, APressOverTheTargetReachesItsButton) {
    tap({10, -10});
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(EventPermeateTest, APressAnywhereElseReachesNothing) {
    tap({300, 0});  // over the other button
    tap({0, 500});  // over the bare overlay
    EXPECT_EQ(targetClicks, 0);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(EventPermeateTest, EventsGoToTheTargetsOwnHandlersNotItsParents) {
    // A target inside a holder that handles pointer events itself, drawn under the overlay.
    std::vector<std::string> calls;
    auto* holder = box("Holder", {-300, 300}, {300, 300});
    holder->SetSiblingIndex(0);
    auto* holderRec = holder->AddComponent<Recorder>();
    holderRec->calls = &calls;
    holderRec->tag = "Holder";
    auto* inner = box("Inner", {0, 0}, {100, 100}, holder);
    auto* rec = inner->AddComponent<Recorder>();
    rec->calls = &calls;
    rec->tag = "Inner";
    permeate->target = Ref<GameObject>(inner);
    tap({-300, 300});
    EXPECT_EQ(pointerCalls(calls),
              (std::vector<std::string>{"Inner.enter", "Inner.down", "Inner.up", "Inner.click"}));
}

TEST_F(EventPermeateTest, EnterAndExitArePassedOnlyWhileOverTheTarget) {
    overlay->setSizeDelta({800, 800});  // leaves room around it to leave the overlay
    std::vector<std::string> calls;
    auto* rec = target->AddComponent<Recorder>();
    rec->calls = &calls;
    rec->tag = "Target";
    move({0, 600});
    move({0, 0});  // enters the overlay over the target
    EXPECT_EQ(pointerCalls(calls), (std::vector<std::string>{"Target.enter"}));
    move({0, 600});  // leaves the overlay away from the target
    move({300, 0});  // enters it over the other button
    move({0, 600});
    EXPECT_EQ(pointerCalls(calls), (std::vector<std::string>{"Target.enter"}))
        << "nothing passed away from the target";
}

TEST_F(EventPermeateTest, NoTargetPassesNothing) {
    permeate->target.reset();
    tap({0, 0});
    EXPECT_EQ(targetClicks, 0);
}
