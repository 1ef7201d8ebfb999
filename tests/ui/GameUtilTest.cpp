// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "ui/EventPermeate.h"
#include "ui/GuideMask.h"
#include "ui/ToastModule.h"

// Exercises the utility object that owns the guide spotlight, loading overlay, modal dialog and
// toasts, in a scene built by the fixture. Tests call it directly, advance the clock by frames or
// seconds, then look at active flags, sibling order and the clicks that get through. Its state is
// tied to gm->canPlay, which a guide turns off and hiding the guide turns on again. The shared
// target button sits on a panel under the same canvas, so taps show what the overlays block.
class GameUtilTest : public ShellFixture {
  protected:
    int clicks = 0;
    GameObject* target = nullptr;
    void SetUp() override {
        ShellFixture::SetUp();
        buildScene();
        // A control on a panel under the utility object.
        GameObject* panel = world().CreateObject("Panel", panelsRoot);
        target = world().CreateObject("Target", panel);
        target->setAnchoredPosition({100, -200});
        target->setSizeDelta({100, 100});
        target->AddComponent<Image>();
        target->AddComponent<Button>()->AddListener([this] { ++clicks; });
        // Starts as true so that a test can tell whether showing a guide turned it off.
        gm->canPlay = true;
    }
    GameObject* spotlight() const { return util->guideMask->gameObject(); }
    GameObject* modal() const { return util->modalObject(); }
    std::string modalText() const { return modal()->Find("desc")->GetComponent<Text>()->text; }
};

TEST_F(GameUtilTest, CreationRegistersItselfTheTimerHostAndTheToastChannel) {
    EXPECT_EQ(GameUtil::Instance(), util);
    // An ASSERT, because the lines below go through guideMask and would dereference null without
    // it.
    ASSERT_TRUE(util->guideMask) << "child 0 carries the spotlight";
    EXPECT_EQ(util->guideMask->gameObject(), util->gameObject()->GetChild(0));
    EXPECT_EQ(util->loading.get(), util->gameObject()->GetChild(1));
    EXPECT_FALSE(spotlight()->activeSelf());
    EXPECT_FALSE(util->loading->activeSelf());
    EXPECT_NE(Toast::Find("toast"), nullptr);
    bool ran = false;
    Timer::Schedule(0.1f, [&ran] { ran = true; });
    seconds(0.2);
    EXPECT_TRUE(ran) << "the timers run on the utility component";
}

TEST_F(GameUtilTest, ShowGuideMaskWithNoDelayBlocksInputAtOnceAndShowsTheSpotlightNextFrame) {
    EXPECT_FALSE(util->HasShowGuideMask("start"));
    util->ShowGuideMask(target, "start", 0);
    EXPECT_FALSE(gm->canPlay) << "blocked from the call, not from the end of the delay";
    EXPECT_FALSE(spotlight()->activeSelf()) << "a delay of 0 still waits for a later frame";
    ASSERT_TRUE(util->GetCurGuide());
    EXPECT_EQ(*util->GetCurGuide(), "start");
    EXPECT_TRUE(util->HasShowGuideMask("start"));
    EXPECT_EQ(util->gameObject()->GetSiblingIndex(), canvas->childCount() - 1)
        << "drawn above the panels";
    // The delay of 0 runs out on this frame; only now are the spotlight, its pass-through target
    // and its centre set up.
    step();
    EXPECT_TRUE(spotlight()->activeSelf());
    EXPECT_EQ(spotlight()->GetComponent<EventPermeate>()->target.get(), target);
    // The shader centre is expected at the target's own anchored position, as its panel is left at
    // the default place.
    Vec4 c = util->guideMask->ownMaterial()->GetVector("_Center");
    EXPECT_NEAR(c.x, 100, 1e-3);
    EXPECT_NEAR(c.y, -200, 1e-3);
}

TEST_F(GameUtilTest, TheSpotlightLetsOnlyItsTargetBePressed) {
    int others = 0;
    GameObject* other = world().CreateObject("Other", panelsRoot);
    other->setAnchoredPosition({-300, 300});
    other->setSizeDelta({200, 200});
    other->AddComponent<Image>();
    other->AddComponent<Button>()->AddListener([&others] { ++others; });
    util->ShowGuideMask(target, "start", 0);
    step();
    // This lands on the other button while the spotlight is up, and the same tap is repeated after
    // hiding to show that the spotlight was what stopped it.
    tap({-300, 300});
    EXPECT_EQ(others, 0);
    tap({100, -200});
    EXPECT_EQ(clicks, 1);
    util->HideGuideMask();
    tap({-300, 300});
    EXPECT_EQ(others, 1) << "with the spotlight gone every control answers again";
}

TEST_F(GameUtilTest, ADelayedGuideAppearsAfterItsDelay) {
    util->ShowGuideMask(target, "later", 0.5f);
    // 0.45 s is just short of the 0.5 s delay, and the next step takes the total to 0.55 s, just
    // past it.
    seconds(0.45);
    EXPECT_FALSE(spotlight()->activeSelf());
    seconds(0.1);
    EXPECT_TRUE(spotlight()->activeSelf());
}

// The call must have no effect at all for an inactive target: blocking play without a visible
// spotlight would leave the player stuck.
TEST_F(GameUtilTest, AnInactiveTargetIsIgnored) {
    target->SetActive(false);
    util->ShowGuideMask(target, "start", 0);
    EXPECT_TRUE(gm->canPlay);
    EXPECT_FALSE(util->HasShowGuideMask("start"));
    EXPECT_FALSE(util->GetCurGuide());
    step(5);
    EXPECT_FALSE(spotlight()->activeSelf());
}

TEST_F(GameUtilTest, HideGuideMaskReenablesPlayAndForgetsOnlyTheCurrentGuide) {
    util->ShowGuideMask(target, "start", 0);
    step();
    util->HideGuideMask();
    EXPECT_TRUE(gm->canPlay);
    EXPECT_FALSE(spotlight()->activeSelf());
    EXPECT_FALSE(util->GetCurGuide());
    EXPECT_TRUE(util->HasShowGuideMask("start")) << "the registry only grows";
    EXPECT_FALSE(util->HasShowGuideMask("other"));
    // Also harmless with no guide up.
    gm->canPlay = false;
    // Hiding sets canPlay to true whether or not a guide is up, so it also lifts a block that
    // something else has set.
    util->HideGuideMask();
    EXPECT_TRUE(gm->canPlay);
}

TEST_F(GameUtilTest, LoadingOverlayHidesThreeSecondsAfterTheFirstShow) {
    // The result tells whether the overlay was already up: false for the call that shows it, true
    // for a repeat.
    EXPECT_FALSE(util->ShowLoading());
    EXPECT_TRUE(util->loading->activeSelf());
    seconds(1.0);
    EXPECT_TRUE(util->ShowLoading()) << "already up: nothing else happens";
    // 2.9 s after the first show, still inside the 3 s; the next step reaches 3.05 s.
    seconds(1.9);
    EXPECT_TRUE(util->loading->activeSelf());
    seconds(0.15);
    EXPECT_FALSE(util->loading->activeSelf()) << "the timer was not restarted by the second call";
}

// HideLoading does not cancel the pending timer. The first call's timer ends at 3 s, so an overlay
// shown again at 1 s is hidden after only 2 s. The checks at 2.95 s and 3.05 s stand on either
// side of that moment.
TEST_F(GameUtilTest, AnEarlierTimerStillHidesAReshownOverlay) {
    util->ShowLoading();
    util->HideLoading();
    EXPECT_FALSE(util->loading->activeSelf());
    seconds(1.0);
    EXPECT_FALSE(util->ShowLoading());
    seconds(1.95);
    EXPECT_TRUE(util->loading->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(util->loading->activeSelf())
        << "hidden 2 s after the second call, by the first call's timer";
    // Goes past 4 s, when a timer from the second call would end, to show that the overlay stays
    // hidden.
    seconds(1.0);
    EXPECT_FALSE(util->loading->activeSelf());
}

TEST_F(GameUtilTest, TheSecondModalReplacesTextAndHandler) {
    int first = 0, second = 0;
    util->ShowModal(
        "first", [&first] { ++first; }, true);
    GameObject* m = modal();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->parent(), util->gameObject()->parent()) << "beside the utility object";
    EXPECT_TRUE(m->Find("buttonClose")->activeSelf());
    // The last argument decides whether the close button is shown, and it is applied again on each
    // call, so the button from the first call disappears here.
    util->ShowModal(
        "second", [&second] { ++second; }, false);
    EXPECT_EQ(modal(), m) << "one dialog, reused";
    EXPECT_EQ(modalText(), "second");
    EXPECT_FALSE(m->Find("buttonClose")->activeSelf());
    EXPECT_EQ(m->GetSiblingIndex(), canvas->childCount() - 1);
    step();
    click(m->Find("btnConfirm"));
    EXPECT_FALSE(m->activeSelf());
    // The first handler must be gone, not merely joined by the second, or one confirm would run
    // both.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(GameUtilTest, ConfirmWithoutACallbackOnlyHidesTheDialog) {
    util->ShowModal("nothing to do", nullptr, false);
    step();
    click(modal()->Find("btnConfirm"));
    EXPECT_FALSE(modal()->activeSelf());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(GameUtilTest, TheDialogCoversThePanelsAndItsCancelOnlyClosesIt) {
    int confirmed = 0, under = 0;
    GameObject* other = world().CreateObject("Other", panelsRoot);
    other->setAnchoredPosition({0, 750});  // clear of the dialog's card, under its backdrop
    other->setSizeDelta({200, 200});
    other->AddComponent<Image>();
    other->AddComponent<Button>()->AddListener([&under] { ++under; });
    util->ShowModal(
        "sure?", [&confirmed] { ++confirmed; }, true);
    step();
    // The tap misses the card but hits the backdrop, which has to swallow it before it reaches the
    // button below.
    tap({0, 750});
    EXPECT_EQ(under, 0);
    click(modal()->Find("buttonClose"));
    EXPECT_FALSE(modal()->activeSelf());
    EXPECT_EQ(confirmed, 0);
}

TEST_F(GameUtilTest, ToastsAreShownAboveThePanels) {
    // Puts the utility object at the bottom first, so that its last place afterwards can only come
    // from ShowToast.
    util->gameObject()->SetSiblingIndex(0);
    util->ShowToast("hello");
    EXPECT_EQ(util->gameObject()->GetSiblingIndex(), canvas->childCount() - 1);
    bool found = false;
    for (Text* t : util->gameObject()->GetComponentsInChildren<Text>())
        found = found || t->text == "hello";
    EXPECT_TRUE(found);
}
