// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ui/Toast.h"
#include "ui/ToastFixture.h"

// Exercises named toast channels through the static Toast functions: creating, finding, showing
// and clearing. The fixture supplies the parent object, the message templates and the captured
// log. The tests read results from the returned ToastModule, whose queue holds the toast objects
// on show.
class ToastTest : public ToastFixture {};

TEST_F(ToastTest, DefaultChannelUsesTheShippedTemplate) {
    // With no channel name the passed template is not used: the module takes the prefab at
    // Prefabs/Toast and registers as "toast".
    ToastModule* def = Toast::Init(messageTemplate("test/Ignored"), parent);
    ASSERT_NE(def, nullptr);
    ASSERT_NE(def->Pref(), nullptr);
    EXPECT_EQ(def->Pref()->path(), "Prefabs/Toast");
    EXPECT_EQ(Toast::Find("toast"), def);

    EXPECT_EQ(Toast::ShowToast("Saved"), def);
    ASSERT_EQ(def->Queued().size(), 1u);
    GameObject* t = def->Queued()[0];
    EXPECT_NEAR(t->sizeDelta().y, 110.0f, 20.0f);
    Image* bg = bgOf(t);
    Text* txt = textOf(t);
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(txt, nullptr);
    ASSERT_NE(bg->sprite, nullptr);
    EXPECT_EQ(bg->sprite->path(), "Sprites/gen/panel_card");
    EXPECT_GT(bg->sliceBorder, 0.0f);
    EXPECT_FALSE(bg->raycastTarget);  // toasts never catch taps
    EXPECT_EQ(txt->text, "Saved");
    EXPECT_TRUE(txt->bold);
    EXPECT_EQ(txt->color.r, 1.0f);
    EXPECT_EQ(txt->color.g, 1.0f);
    EXPECT_EQ(txt->color.b, 1.0f);
    // Two seconds outlast the default display time, so the toast object must be inactive by now.
    seconds(2.0);
    EXPECT_FALSE(t->activeSelf());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(ToastTest, InitReturnsTheFirstChannelOfAName) {
    auto first = messageTemplate("test/First");
    ToastModule* a = Toast::Init(first, parent, "chan");
    ToastModule* b = Toast::Init(messageTemplate("test/Second"), parent, "chan");
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->Pref(), first);
    // A different template for a known name neither replaces the first one nor opens a second
    // channel.
    EXPECT_EQ(Toast::ShowToast2("chan", messageTemplate("test/Third"), parent, "hi"), a);
    EXPECT_EQ(a->Queued().size(), 1u);
    EXPECT_EQ(Toast::Find("none"), nullptr);
}

TEST_F(ToastTest, ChannelsAreSeparate) {
    ToastModule* a = Toast::ShowToast2("a", messageTemplate("test/A"), parent, "one", 1.3f);
    ToastModule* b = Toast::ShowToast2("b", messageTemplate("test/B"), parent, "two", 1.3f);
    ASSERT_NE(a, b);
    Toast::ClearToast("a");
    EXPECT_TRUE(a->Queued().empty());
    EXPECT_EQ(b->Queued().size(), 1u);
}

TEST_F(ToastTest, ShowingBeforeTheDefaultChannelExistsIsReported) {
    // Without a prior Init there is no default channel to show on, so the call returns null and
    // the error log carries the lost text.
    EXPECT_EQ(Toast::ShowToast("early"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "early"));
}

TEST_F(ToastTest, PreloadsOneToastUnderTheParent) {
    auto pref = messageTemplate("test/Pre");
    Toast::Init(pref, parent, "pre");
    // The pool is keyed by template, so the count of 1 is the single inactive instance that Init
    // made.
    EXPECT_EQ(SimplePool::GetStackCount(pref), 1);
    ASSERT_EQ(parent->childCount(), 1);
    EXPECT_FALSE(parent->GetChild(0)->activeSelf());
    // Showing takes that object; no new one is made.
    Toast::ShowToast2("pre", pref, parent, "x");
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_TRUE(parent->GetChild(0)->activeSelf());
}
