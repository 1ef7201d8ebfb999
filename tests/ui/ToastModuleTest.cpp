// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/scene/Json.h"
#include "ui/ToastFixture.h"
#include "ui/ToastModule.h"

// Runs toast channels on the simulated clock and checks where a toast stands, how opaque it is and
// when it returns to its pool. Init opens a message channel, and its ShowToast with a text adds a
// toast to Queued(), oldest first; fly-ups are not queued and are found as the parent's newest
// child. Tests keep the object's pointer, because a finished message leaves the queue while the
// pooled object can still be read. The until helper returns the game time at which a change was
// seen, and as changes show only on frames, times are compared with about one frame of tolerance.
class ToastModuleTest : public ToastFixture {};

TEST_F(ToastModuleTest, MessageSlidesFadesInStaysAndGoesBackToThePool) {
    auto pref = messageTemplate("test/Msg");
    ToastModule* m = Toast::Init(pref, parent, "msgs");
    ToastModule* r = m->ShowToast("hello", 1.3f);
    // The module returns itself, so calls can be chained.
    EXPECT_EQ(r, m);
    ASSERT_EQ(m->Queued().size(), 1u);
    GameObject* t = m->Queued()[0];
    EXPECT_EQ(t->parent(), parent);
    EXPECT_EQ(textOf(t)->text, "hello");
    // Both parts start fully transparent, before any frame has run.
    EXPECT_EQ(bgOf(t)->color.a, 0.0f);
    EXPECT_EQ(textOf(t)->color.a, 0.0f);

    seconds(0.1);
    EXPECT_NEAR(t->localPosition().y, 87.5f, 0.5f);  // out-cubic: 1 - 0.5^3 of the way
    seconds(0.1);
    // The slide covers 100 units in 0.2 s.
    EXPECT_FLOAT_EQ(t->localPosition().y, 100.0f);
    seconds(0.3);
    // The background stops at 0.75 opacity while the text goes to 1, so later searches for the
    // start of the fade-out look for a background below 0.75.
    EXPECT_FLOAT_EQ(bgOf(t)->color.a, 0.75f);
    EXPECT_FLOAT_EQ(textOf(t)->color.a, 1.0f);

    double fadeStart = until([&] { return bgOf(t)->color.a < 0.75f; });
    // With nothing queued before it there is no surcharge: hiding starts at 1.3 s and the first
    // lower opacity shows a frame later.
    EXPECT_NEAR(fadeStart, 1.3 + kToastFrame, kToastFrame + 1e-6);
    double pooled = until([&] { return !t->activeSelf(); });
    // The fade-out takes 0.4 s, and 1.3 + 0.4 = 1.7.
    EXPECT_NEAR(pooled, 1.7, kToastFrame + 1e-6);
    EXPECT_NEAR(bgOf(t)->color.a, 0.0f, 1e-4f);
    EXPECT_TRUE(m->Queued().empty());
    EXPECT_EQ(SimplePool::GetStackCount(pref), 1);
}

TEST_F(ToastModuleTest, NewerMessagePushesOlderOnesUpByTheirHeight) {
    ToastModule* m = Toast::Init(messageTemplate("test/Tall", 130), parent, "msgs");
    m->ShowToast("first", 1.3f);
    seconds(0.5);
    GameObject* first = m->Queued()[0];
    EXPECT_FLOAT_EQ(first->localPosition().y, 100.0f);
    // The clock has already run 0.5 s, so the second toast's times are measured from here.
    double shown = world().time();
    m->ShowToast("second", 1.3f);
    GameObject* second = m->Queued()[1];
    seconds(0.1);
    EXPECT_FLOAT_EQ(first->localPosition().y, 100.0f);  // the push starts 0.1 s after
    seconds(0.1);
    // Its own 100 plus the newer toast's height of 130.
    EXPECT_FLOAT_EQ(first->localPosition().y, 230.0f);
    EXPECT_FLOAT_EQ(second->localPosition().y, 100.0f);
    // The second one's time has 0.3 s more: it fades out 1.6 s after it was shown.
    seconds(0.4);
    // The background is also below 0.75 while it fades in, so the search starts only now, 0.6 s
    // after the showing, when that is over.
    double fade = until([&] { return bgOf(second)->color.a < 0.75f; });
    EXPECT_NEAR(fade - shown, 1.6 + kToastFrame, kToastFrame + 1e-6);
}

TEST_F(ToastModuleTest, SurchargeGrowsWithTheQueueUpToNineTenths) {
    // Pairs of toasts already queued and seconds until hiding. Each queued toast adds 0.3 s up to
    // 0.9 s: two give 1.3 + 0.6 = 1.9, three give 2.2, and six still give 2.2.
    const std::pair<int, double> cases[] = {{0, 1.3}, {1, 1.6}, {2, 1.9},
                                            {3, 2.2}, {4, 2.2}, {6, 2.2}};
    int c = 0;
    for (auto& [queued, hideAfter] : cases) {
        // A new channel per case starts with an empty queue, so the count is exactly the one in
        // the table.
        ToastModule* m = Toast::Init(messageTemplate("test/S" + std::to_string(c)), parent,
                                     "s" + std::to_string(c));
        ++c;
        // Ten seconds keep these queued for as long as the probe is watched.
        for (int i = 0; i < queued; ++i) m->ShowToast("long", 10);
        double shown = world().time();
        m->ShowToast("probe", 1.3f);
        GameObject* probe = m->Queued().back();
        seconds(0.6);
        double fade = until([&] { return bgOf(probe)->color.a < 0.75f; });
        EXPECT_NEAR(fade - shown, hideAfter + kToastFrame, kToastFrame + 1e-6) << queued;
        // Removes the long toasts, which would otherwise run on into the next case.
        m->Clear();
    }
}

// This channel name turns the slide off, so a toast stays at 0 where others rise to 100. Stacking
// still applies: after the 0.1 s delay and the 0.1 s push, the older toast is one template height,
// 110, higher.
TEST_F(ToastModuleTest, ChannelToast2FadesInWithoutSlidingButStillStacks) {
    ToastModule* m = Toast::Init(messageTemplate("test/T2"), parent, "toast2");
    m->ShowToast("a", 1.3f);
    GameObject* a = m->Queued()[0];
    seconds(0.5);
    EXPECT_FLOAT_EQ(a->localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(bgOf(a)->color.a, 0.75f);
    m->ShowToast("b", 1.3f);
    GameObject* b = m->Queued()[1];
    seconds(0.25);
    EXPECT_FLOAT_EQ(a->localPosition().y, 110.0f);
    EXPECT_FLOAT_EQ(b->localPosition().y, 0.0f);
}

TEST_F(ToastModuleTest, ClearRemovesEveryMessageAtOnceAndCancelsItsSteps) {
    auto pref = messageTemplate("test/C");
    ToastModule* m = Toast::Init(pref, parent, "c");
    m->ShowToast("one", 1.3f);
    m->ShowToast("two", 1.3f);
    // A copy, since clearing empties the queue itself.
    auto shown = m->Queued();
    seconds(1.0);
    // One second in, both toasts are still up, due to hide at 1.3 s and 1.6 s, so there are
    // scheduled steps to cancel.
    Toast::ClearToast("c");
    EXPECT_TRUE(m->Queued().empty());
    for (GameObject* t : shown) EXPECT_FALSE(t->activeSelf());
    // Steps are scheduled under a prefix and the object's instance id. A pooled object keeps its
    // id, so a step left behind would act on its next showing.
    for (const char* step : {"squash_", "hide_", "end_"})
        for (GameObject* t : shown)
            EXPECT_FALSE(Timer::IsScheduled(step + std::to_string(t->instanceId())));
    EXPECT_EQ(SimplePool::GetStackCount(pref), 2);

    // A pooled object shown again is not hidden by the steps of its earlier showing.
    m->ShowToast("again", 1.3f);
    GameObject* again = m->Queued()[0];
    double shownAt = world().time();
    // The time condition skips the fade-in. Leftover steps from the first showing would have
    // hidden the toast 0.3 s or 0.6 s after this one, well before its own 1.3 s.
    double fade =
        until([&] { return bgOf(again)->color.a < 0.75f && world().time() > shownAt + 0.6; });
    EXPECT_NEAR(fade - shownAt, 1.3 + kToastFrame, kToastFrame + 1e-6);
    // Clearing a channel that does not exist must do nothing.
    Toast::ClearToast("no such channel");
}

TEST_F(ToastModuleTest, MessageEndingBeforeAnOlderOneLeavesTheQueueItself) {
    ToastModule* m = Toast::Init(messageTemplate("test/O"), parent, "o");
    m->ShowToast("long", 3.0f);
    m->ShowToast("short", 0.2f);  // 0.5 s with its surcharge
    GameObject* longOne = m->Queued()[0];
    GameObject* shortOne = m->Queued()[1];
    until([&] { return !shortOne->activeSelf(); });
    // 0.2 s plus the surcharge of 0.3 s plus the fade-out of 0.4 s.
    EXPECT_NEAR(world().time(), 0.9, kToastFrame + 1e-6);
    ASSERT_EQ(m->Queued().size(), 1u);
    EXPECT_EQ(m->Queued()[0], longOne);
    EXPECT_TRUE(longOne->activeSelf());

    // The next message stacks on the toast still shown, not on the finished one.
    float before = longOne->localPosition().y;
    m->ShowToast("next", 5.0f);
    ASSERT_EQ(m->Queued().size(), 2u);
    EXPECT_EQ(m->Queued()[0], longOne);
    seconds(0.25);
    // The short toast had already pushed it from 100 to 210, so it now stands at 320.
    EXPECT_FLOAT_EQ(longOne->localPosition().y, before + 110.0f);

    until([&] { return !longOne->activeSelf(); });
    // Later messages do not lengthen an older one's time: 3.0 + 0.4 = 3.4.
    EXPECT_NEAR(world().time(), 3.4, kToastFrame + 1e-6);
    ASSERT_EQ(m->Queued().size(), 1u);
    EXPECT_TRUE(m->Queued()[0]->activeSelf());
}

TEST_F(ToastModuleTest, FlyUpRisesInTwoStagesWhileItsTextFadesInAndOut) {
    auto pref = flyTemplate("test/Fly");
    ToastModule* m = Toast::ShowToast2("fly", pref, parent);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Queued().empty());  // fly-ups are not queued
    // The newest toast is the parent's last child here, which is how the test gets hold of it.
    GameObject* g = parent->children().back();
    Text* txt = g->GetComponent<Text>();
    EXPECT_EQ(txt->color.a, 0.0f);
    seconds(0.4);
    EXPECT_FLOAT_EQ(g->localPosition().y, 60.0f);
    EXPECT_FLOAT_EQ(txt->color.a, 1.0f);
    EXPECT_TRUE(g->activeSelf());
    double pooled = until([&] { return !g->activeSelf(); });
    // The second stage lasts half as long as the first and rises half as far: 0.4 + 0.2 = 0.6 s,
    // and 60 + 30 = 90 units.
    EXPECT_NEAR(pooled, 0.6 + kToastFrame, kToastFrame + 1e-6);
    EXPECT_FLOAT_EQ(g->localPosition().y, 90.0f);
    EXPECT_EQ(SimplePool::GetStackCount(pref), 1);
}

TEST_F(ToastModuleTest, FlyUpWithoutMovingStaysAndIsPooledAfterItsTime) {
    auto pref = flyTemplate("test/Still");
    // With movement off, the given position is kept and there is no second stage, so the toast is
    // pooled after 0.5 s alone.
    Toast::ShowToast2("still", pref, parent, Vec3{30, -40, 0}, false, 0.5f, 60);
    GameObject* g = parent->children().back();
    seconds(0.25);
    EXPECT_FLOAT_EQ(g->localPosition().y, -40.0f);
    EXPECT_GT(g->GetComponent<Text>()->color.a, 0.5f);
    double pooled = until([&] { return !g->activeSelf(); });
    EXPECT_NEAR(pooled, 0.5 + kToastFrame, kToastFrame + 1e-6);
    EXPECT_EQ(g->localPosition().x, 30.0f);
    EXPECT_EQ(g->localPosition().y, -40.0f);
}

TEST_F(ToastModuleTest, FlyUpWithoutTextIsOnlyMoved) {
    auto pref = std::make_shared<Prefab>("test/Plain", Json{{"name", "Plain"}});
    // Starts at 10 and rises 50, then 25 more, to 75; the time is 0.2 + 0.1 = 0.3 s. The template
    // has no text, so there is nothing to fade and no error may be logged for it.
    Toast::ShowToast2("plain", pref, parent, Vec3{0, 10, 0}, true, 0.2f, 50);
    GameObject* g = parent->children().back();
    double pooled = until([&] { return !g->activeSelf(); });
    EXPECT_NEAR(pooled, 0.3 + kToastFrame, kToastFrame + 1e-6);
    EXPECT_FLOAT_EQ(g->localPosition().y, 75.0f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(ToastModuleTest, EveryToastIsDrawnAboveTheEarlierOnes) {
    auto msg = messageTemplate("test/Z");
    // Twelve siblings make index 10 a real place in the list; with fewer, a toast could not be put
    // there.
    for (int i = 0; i < 12; ++i) world().CreateObject("other" + std::to_string(i), parent);
    ToastModule* m = Toast::Init(msg, parent, "z");
    EXPECT_EQ(m->SiblingIndex(), 10);
    m->ShowToast("a", 1);
    m->ShowToast(Vec3{}, true, 0.4f, 60);
    m->ShowToast("b", 1);
    // The index goes up by one per showing, fly-ups included: 10, 11 and 12 are taken, so 13 is
    // next.
    EXPECT_EQ(m->SiblingIndex(), 13);
    GameObject* a = m->Queued()[0];
    GameObject* b = m->Queued()[1];
    EXPECT_EQ(a->GetSiblingIndex(), 10);
    EXPECT_LT(a->GetSiblingIndex(), b->GetSiblingIndex());
}
