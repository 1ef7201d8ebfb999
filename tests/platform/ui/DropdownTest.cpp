// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/core/Resources.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

namespace {
// Drives a Dropdown through its own methods and through queued taps, and checks its value,
// caption, open list and notifications. SetUp builds canvas, panel, control and caption, and
// registers a listener that appends each reported value to changes. The open list is looked up by
// name under the canvas, with one child of its Items object for each option, in option order. Taps
// reach the control only through the world's input and a step, so the event system has to find the
// target by position.
class DropdownTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = world().CreateObject("Panel", canvas);
        panel->setSizeDelta({1080, 1920});
        panel->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
        control = world().CreateObject("Lang", panel);
        // With the size below, the control covers x from -100 to 300 and y from 250 to 350. Later
        // tests rely on these edges.
        control->setAnchoredPosition({100, 300});
        control->setSizeDelta({400, 100});
        control->AddComponent<Image>();
        GameObject* label = world().CreateObject("Caption", control);
        caption = label->AddComponent<Text>();
        caption->fontSize = 40;
        dd = control->AddComponent<Dropdown>();
        dd->captionText = caption;
        dd->AddValueChangedListener([this](int v) { changes.push_back(v); });
    }

    // Centre of an object's rectangle in canvas (screen) units.
    static Vec2 centreOf(const GameObject* g) {
        Vec3 c[4];
        g->GetWorldCorners(c);
        // The midpoint of two opposite corners is the centre wherever the pivot is. The result is
        // in the units that pointer events use, so it can be passed straight to tap.
        return Vec2{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f} *
               (1.0f / Canvas::kWorldPerUnit);
    }
    // Press and release are handled in separate frames, so two steps have passed when this
    // returns.
    void tap(Vec2 p) {
        world().input().Queue({PointerEvent::Kind::Down, p});
        step();
        world().input().Queue({PointerEvent::Kind::Up, p});
        step();
    }
    // Null when no list is under the canvas, so tests check expanded() or this pointer before they
    // use item().
    GameObject* list() const { return canvas->Find("Dropdown List"); }
    // Needs an open list and an index below the number of options, since neither lookup is
    // checked.
    GameObject* item(int i) const { return list()->Find("Items")->GetChild(i); }

    GameObject* canvas = nullptr;
    GameObject* control = nullptr;
    Text* caption = nullptr;
    Dropdown* dd = nullptr;
    // Holds the notified values in order. Tests clear it when they want to look at a single
    // change.
    std::vector<int> changes;
};

TEST_F(DropdownTest, OptionsFromCodeShowTheChosenOne) {
    dd->AddOptions({"English", "Melayu"});
    EXPECT_EQ(caption->text, "English");
    // AddOptions appends, so the two earlier options stay and the count becomes 3.
    dd->AddOptions({"Filipino"});
    EXPECT_EQ(dd->options().size(), 3u);
    // The caption must follow the value even though no listener is called.
    dd->SetValueWithoutNotify(2);
    EXPECT_EQ(caption->text, "Filipino");
    EXPECT_TRUE(changes.empty());
    // Clearing takes the value from 2 back to 0 and empties the caption, again without a
    // notification.
    dd->ClearOptions();
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(caption->text, "");
    EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, SettingTheValueNotifiesOnlyOnChange) {
    dd->AddOptions({"a", "b", "c"});
    struct Case {
        int set;
        int expectValue;
        bool notifies;
    };
    // The cases run in order on the same control, each starting from the value the last one left.
    // With three options, 7 is limited to 2 and -3 to 0, and listeners get the limited value.
    // Repeating 1, or setting 0 when it is already 0, stays silent.
    for (Case c : {Case{1, 1, true}, Case{1, 1, false}, Case{7, 2, true}, Case{-3, 0, true},
                   Case{0, 0, false}}) {
        changes.clear();
        dd->setValue(c.set);
        EXPECT_EQ(dd->value(), c.expectValue) << "set " << c.set;
        EXPECT_EQ(changes.size(), c.notifies ? 1u : 0u) << "set " << c.set;
        if (c.notifies) {
            EXPECT_EQ(changes[0], c.expectValue);
        }
    }
    // Without options there is nothing to choose.
    dd->ClearOptions();
    changes.clear();
    dd->setValue(2);
    EXPECT_EQ(dd->value(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, ClickOpensAListAboveEverythingBelowTheControl) {
    dd->AddOptions({"English", "Melayu", "Filipino"});
    // Starts from a value other than the first, to show that opening the list reports nothing.
    dd->SetValueWithoutNotify(1);
    tap(centreOf(control));
    ASSERT_TRUE(dd->expanded());
    GameObject* l = list();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), l) << "the list is drawn last";
    ASSERT_EQ(l->Find("Items")->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        GameObject* it = item(i);
        EXPECT_NE(it->GetComponent<Image>(), nullptr);
        EXPECT_NE(it->GetComponent<Button>(), nullptr);
        ASSERT_NE(it->GetComponent<Text>(), nullptr);
        EXPECT_EQ(it->GetComponent<Text>()->text, dd->options()[i]);
        // Stacked downwards from just under the control, in option order.
        Vec2 c = centreOf(it);
        EXPECT_NEAR(c.x, 100, 0.5f);
        // 300 - 50 is the control's bottom edge, so each item's centre lies below it.
        EXPECT_LT(c.y, 300 - 50);
        if (i > 0) {
            EXPECT_NEAR(centreOf(item(i - 1)).y - c.y, dd->itemHeight, 0.5f);
        }
    }
    // The front-most thing under the first item is the item itself.
    auto hits = world().events().RaycastAll(centreOf(item(0)));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), item(0));
    EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, PickingAnOptionSetsItClosesAndNotifies) {
    dd->AddOptions({"English", "Melayu", "Filipino"});
    tap(centreOf(control));
    ASSERT_TRUE(dd->expanded());
    std::vector<bool> openWhenNotified;
    // Records whether the list was still open at the moment of the call. The single false expected
    // below means the dropdown closes before it notifies.
    dd->AddValueChangedListener([&](int) { openWhenNotified.push_back(dd->expanded()); });
    // A Ref can be asked whether its object is alive after the list has been destroyed, which a
    // plain pointer could not tell.
    Ref<GameObject> listRef(list());
    tap(centreOf(item(2)));
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(caption->text, "Filipino");
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(openWhenNotified, std::vector<bool>{false});
    EXPECT_FALSE(dd->expanded());
    EXPECT_FALSE(listRef.alive()) << "the list is freed by the end of the frame";

    // Picking the option already chosen closes the list without a notification.
    tap(centreOf(control));
    ASSERT_TRUE(dd->expanded());
    tap(centreOf(item(2)));
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(DropdownTest, ClickElsewhereClosesWithoutChange) {
    dd->AddOptions({"English", "Melayu"});
    tap(centreOf(control));
    ASSERT_TRUE(dd->expanded());
    // This point is inside the panel but left of the control, whose left edge is at x = -100.
    tap({-400, -800});
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(dd->value(), 0);
    EXPECT_TRUE(changes.empty());
    // A click on the control while open closes it too (the blocker covers the control).
    tap(centreOf(control));
    ASSERT_TRUE(dd->expanded());
    tap(centreOf(control));
    EXPECT_FALSE(dd->expanded());
}

TEST_F(DropdownTest, NoOptionsNoList) {
    tap(centreOf(control));
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(list(), nullptr);
}

TEST_F(DropdownTest, HidingTheControlClosesItsList) {
    dd->AddOptions({"English", "Melayu"});
    dd->Show();
    ASSERT_TRUE(dd->expanded());
    Ref<GameObject> listRef(list());
    control->SetActive(false);
    // The dropdown counts as closed as soon as the control is hidden, while the list object is
    // only checked for removal after a frame.
    EXPECT_FALSE(dd->expanded());
    step();
    EXPECT_FALSE(listRef.alive());
}

TEST_F(DropdownTest, OpensAboveWhenTheCanvasEndsBelow) {
    // The control now reaches down to -950, so a canvas 1920 high, ending at -960, leaves only 10
    // units below it.
    control->setAnchoredPosition({0, -900});
    dd->AddOptions({"a", "b", "c"});
    dd->Show();
    ASSERT_TRUE(dd->expanded());
    // -900 + 50 is the control's top edge, so the items are above it.
    for (int i = 0; i < 3; ++i) EXPECT_GT(centreOf(item(i)).y, -900 + 50);
    // Opening upwards does not reverse the order: the first option is still the highest.
    EXPECT_GT(centreOf(item(0)).y, centreOf(item(2)).y);
}

TEST_F(DropdownTest, ReadsCaptionOptionsAndValueFromItsTemplate) {
    // The caption is given as a reference to the child named Label, which must end up as that
    // child's Text component. The value is an index, so 1 chooses "two".
    writeAsset("Prefabs/UI/Picker.json", R"({
        "name": "Picker", "rect": { "size": [400, 100] },
        "components": [ { "type": "Image" },
                        { "type": "Dropdown", "caption": "@Label", "itemHeight": 90,
                          "options": ["one", "two"], "value": 1 } ],
        "children": [ { "name": "Label", "components": [ { "type": "Text" } ] } ] })");
    auto prefab = Resources::LoadPrefab("Prefabs/UI/Picker");
    ASSERT_TRUE(prefab);
    GameObject* g = world().Instantiate(*prefab, canvas);
    auto* d = g->GetComponent<Dropdown>();
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->itemHeight, 90);
    EXPECT_EQ(d->options(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(d->value(), 1);
    ASSERT_TRUE(d->captionText);
    EXPECT_EQ(d->captionText->text, "two");
}
}  // namespace

namespace {
TEST_F(DropdownTest, TheOpenListWearsTheGivenSpritesAndTheCaptionsLettering) {
    dd->listSprite = Sprite::Builtin("white");
    // Copying the built-in sprite gives a separate object with the same picture. The checks
    // compare pointers, so the item and chosen sprites must be distinct for a mix-up to show.
    dd->itemSprite = std::make_shared<Sprite>(*Sprite::Builtin("white"));
    dd->chosenSprite = std::make_shared<Sprite>(*Sprite::Builtin("white"));
    dd->itemBorder = 40, dd->itemSpriteBorder = 48;
    caption->bold = true;
    caption->outlineColor = {0, 0, 0, 0.3f};
    caption->outlineWidth = 3;
    dd->AddOptions({"English", "Melayu", "Filipino"});
    dd->SetValueWithoutNotify(2);
    tap(centreOf(control));
    ASSERT_TRUE(dd->expanded());
    // The list's background is on the Items object, not on the list's root.
    EXPECT_EQ(list()->Find("Items")->GetComponent<Image>()->sprite, dd->listSprite);
    for (int i = 0; i < 3; ++i) {
        auto* look = item(i)->GetComponent<Image>();
        // Only the row of the current value, index 2, gets the chosen sprite.
        EXPECT_EQ(look->sprite, i == 2 ? dd->chosenSprite : dd->itemSprite) << i;
        EXPECT_EQ(look->sliceBorder, 40);
        EXPECT_EQ(look->spriteBorder, 48);
        auto* label = item(i)->GetComponent<Text>();
        EXPECT_TRUE(label->bold);
        EXPECT_EQ(label->outlineWidth, 3);
    }
}
}  // namespace
