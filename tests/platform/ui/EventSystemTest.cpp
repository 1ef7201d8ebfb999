// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

// Sends pointer events through the world's input and checks which objects are hit and which
// handlers are called, in what order. box() makes an image that can be hit, usually with a
// Recorder that writes "name.event" into the shared calls list. send() queues one event and runs a
// frame, and take() returns the pointer calls since the last take and empties the list. Positions
// and sizes are in canvas units around the centre, so a box at 0 of size 100 reaches from -50 to
// 50.
class EventSystemTest : public WorldFixture {
protected:
    std::vector<std::string> calls;
    GameObject* canvas = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Without a parent the box goes directly under the canvas. With handler false it can still be
    // hit but records nothing.
    GameObject* box(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr, bool handler = true) {
        auto* g = world().CreateObject(name, parent ? parent : canvas);
        g->setAnchoredPosition(pos);
        g->setSizeDelta(size);
        g->AddComponent<Image>();
        if (handler) {
            auto* r = g->AddComponent<Recorder>();
            // The recorders of a test share one list, which is what makes the order between
            // different objects visible.
            r->calls = &calls;
            r->tag = name;
        }
        return g;
    }
    void send(PointerEvent::Kind k, Vec2 p) {
        world().input().Queue({k, p});
        step();
    }
    // Only the pointer events: the recorders also see their lifecycle calls.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        for (auto& c : calls) {
            // Takes the part after the first dot. If there is no dot, npos + 1 wraps to 0 and the
            // whole string is compared.
            auto what = c.substr(c.find('.') + 1);
            if (what == "enter" || what == "exit" || what == "down" || what == "up" || what == "click") out.push_back(c);
        }
        // Drops the lifecycle calls as well, so the next take starts from an empty list.
        calls.clear();
        return out;
    }
};

using Calls = std::vector<std::string>;

TEST_F(EventSystemTest, CastFindsFrontMostFirstAndHonoursThePointerHitSwitch) {
    auto* back = box("Back", {0, 0}, {400, 400});
    auto* front = box("Front", {50, 0}, {100, 100});
    // This point is inside both boxes: Back covers x from -200 to 200 and Front from 0 to 100.
    auto hits = world().events().RaycastAll({50, 0});
    ASSERT_EQ(hits.size(), 2u) << "the canvas itself has no graphic";
    EXPECT_EQ(hits[0], front);
    EXPECT_EQ(hits[1], back);
    front->GetComponent<Image>()->raycastTarget = false;
    hits = world().events().RaycastAll({50, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], back);
    front->GetComponent<Image>()->raycastTarget = true;
    front->SetActive(false);
    EXPECT_EQ(world().events().RaycastAll({50, 0}).front(), back);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameObject) {
    box("A", {-200, 0}, {100, 100});
    box("B", {200, 0}, {100, 100});
    send(PointerEvent::Kind::Down, {-200, 0});
    send(PointerEvent::Kind::Up, {-200, 0});
    EXPECT_EQ(take(), (Calls{"A.enter", "A.down", "A.up", "A.click"}));
    send(PointerEvent::Kind::Down, {-200, 0});
    send(PointerEvent::Kind::Up, {200, 0});
    // There is no second A.enter because the pointer never left A. On release the hover moves to B
    // first, and then the up goes to A, the object that was pressed.
    EXPECT_EQ(take(), (Calls{"A.down", "A.exit", "B.enter", "A.up"})) << "released elsewhere: no click";
}

TEST_F(EventSystemTest, EnterAndExitComeInPairsAlongTheHoveredChain) {
    auto* parent = box("P", {0, 0}, {600, 600});
    box("C", {0, 0}, {100, 100}, parent);
    // Inside the parent, which reaches 300 on each side, but outside the child, which reaches 50.
    send(PointerEvent::Kind::Move, {200, 200});
    EXPECT_EQ(take(), (Calls{"P.enter"}));
    send(PointerEvent::Kind::Move, {0, 0});
    EXPECT_EQ(take(), (Calls{"C.enter"})) << "still inside the parent";
    send(PointerEvent::Kind::Move, {1000, 1000});
    // Leaving both at once reports the child before its parent.
    EXPECT_EQ(take(), (Calls{"C.exit", "P.exit"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAndExecuteReachesOneObjectOnly) {
    auto* button = box("Btn", {0, 0}, {200, 100});
    auto* label = world().CreateObject("Label", button);
    label->setSizeDelta({200, 100});
    // The label covers the whole button and can be hit, so the press lands on it and has to climb
    // to the button's recorder.
    label->AddComponent<Text>()->raycastTarget = true;
    send(PointerEvent::Kind::Down, {0, 0});
    send(PointerEvent::Kind::Up, {0, 0});
    auto got = take();
    EXPECT_NE(std::find(got.begin(), got.end(), "Btn.click"), got.end()) << "a press on the label clicks the button";

    PointerEventData data;
    // Execute does not climb to the parent: it returns false and the button hears nothing.
    EXPECT_FALSE(EventSystem::Execute(label, PointerEventKind::Click, data)) << "the label itself has no handler";
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(EventSystem::Execute(button, PointerEventKind::Down, data));
    EXPECT_EQ(take(), (Calls{"Btn.down"}));
}

TEST_F(EventSystemTest, PointerStateForTheFrame) {
    send(PointerEvent::Kind::Down, {10, 20});
    EXPECT_TRUE(world().input().GetMouseButtonDown(0));
    EXPECT_TRUE(world().input().GetMouseButton(0));
    EXPECT_EQ(world().input().mousePosition(), (Vec2{10, 20}));
    // A frame without new events ends the "pressed this frame" state, while the button still
    // counts as held.
    step();
    EXPECT_FALSE(world().input().GetMouseButtonDown(0));
    EXPECT_TRUE(world().input().GetMouseButton(0));
    send(PointerEvent::Kind::Up, {10, 20});
    EXPECT_TRUE(world().input().GetMouseButtonUp(0));
    EXPECT_FALSE(world().input().GetMouseButton(0));
}
