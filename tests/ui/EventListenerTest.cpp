// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/EventListener.h"

// Checks the listener that turns pointer events on an object into assignable callbacks: one
// listener per object, the order of its events, the replace and add rules of its delegate, and its
// effect on a Button beside it. Pointer moves and taps from the fixture drive it, except in the
// delegate test, which calls the delegate directly.
class EventListenerTest : public UiFixture {};

TEST_F(EventListenerTest, GetTwiceReturnsTheSameListener) {
    auto* g = box("B", {0, 0}, {100, 100});
    EventListener* a = EventListener::Get(g);
    EventListener* b = EventListener::Get(g);
    EXPECT_EQ(a, b);
    EXPECT_EQ(g->GetComponents<EventListener>().size(), 1u);
}

TEST_F(EventListenerTest, EachPointerEventCallsItsCallbackWithTheObject) {
    auto* g = box("B", {0, 0}, {100, 100});
    auto* l = EventListener::Get(g);
    std::vector<std::string> calls;
    auto rec = [&calls](const char* what) {
        // The label is captured by value because the returned callback outlives this call; the
        // list is shared by reference.
        return [&calls, what](GameObject* go) {
            calls.push_back(std::string(what) + ":" + go->name());
        };
    };
    l->onClick = rec("click");
    l->onDown = rec("down");
    l->onEnter = rec("enter");
    l->onExit = rec("exit");
    l->onUp = rec("up");
    move({0, 0});
    tap({10, 10});
    // The box reaches only 50 units from its centre, so this move leaves it and produces the exit.
    move({300, 300});
    EXPECT_EQ(calls, (std::vector<std::string>{"enter:B", "down:B", "up:B", "click:B", "exit:B"}));
}

TEST_F(EventListenerTest, AssigningReplacesAndPlusAddsSubscribers) {
    int a = 0, b = 0, c = 0;
    EventListener::VoidDelegate d;
    EXPECT_FALSE(d);
    d = [&a](GameObject*) { ++a; };
    d += [&b](GameObject*) { ++b; };
    d(nullptr);
    // Plain assignment drops both earlier subscribers, which is why a and b stay at 1 after the
    // second call.
    d = [&c](GameObject*) { ++c; };
    d(nullptr);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    d = nullptr;
    EXPECT_FALSE(d);
}

TEST_F(EventListenerTest, UnsetCallbacksLeaveTheEventAlone) {
    auto* g = box("B", {0, 0}, {100, 100});
    int clicks = 0;
    g->AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
    EventListener::Get(g);  // nothing assigned
    tap({0, 0});
    EXPECT_EQ(clicks, 1) << "the button on the same object still gets its click";
}
