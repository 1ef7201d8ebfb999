// SPDX-License-Identifier: MIT
// Anchored rectangles against the canvas that takes the window's shape: what a template says
// ("pinned to the top edge", "stretched to every edge", "centred") holds at every window
// size, safe-area insets push only the rects that ask for it, and a rect without anchors
// still sits where it always did.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/TemplateError.h"
#include "platform/ui/Canvas.h"
#include "support/WorldFixture.h"

namespace {
// Builds a panel from a JSON template under a Canvas, then compares the edges of its parts with
// numbers worked out from the canvas size. SetUp writes the template and makes the canvas, panel()
// loads and instantiates it, and boxOf turns world corners into canvas units. Window size and
// insets are set through static Canvas calls, and the same objects are measured again with no
// frame run in between, so a relayout has to take effect at once.
struct Box {
    float left, bottom, right, top;  // in the canvas's own units, origin at its centre
};
// Corners 0 and 2 are opposite ones, read as bottom-left and top-right, which is enough for an
// unrotated rectangle. Multiplying by 1 / kWorldPerUnit undoes the canvas's world scaling.
Box boxOf(const GameObject& g) {
    Vec3 c[4];
    g.GetWorldCorners(c);
    float k = 1.0f / Canvas::kWorldPerUnit;
    return {c[0].x * k, c[0].y * k, c[2].x * k, c[2].y * k};
}
}  // namespace

class CanvasLayoutTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // On a stretched axis, size is added to the span between the anchors: Top's -40 on a
        // canvas 1080 wide gives 1040. On an axis whose anchors coincide, size is the plain
        // length, as with Top's height of 200.
        writeAsset("Prefabs/Panel.json", R"({
          "name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
          "children": [
            {"name": "bg", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
            {"name": "Top", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                     "pos": [0, -10], "size": [-40, 200], "safe": true},
             "children": [{"name": "label", "rect": {"pos": [0, 0], "size": [300, 100]}}]},
            {"name": "Bottom", "rect": {"anchorMin": [0.5, 0], "pivot": [0.5, 0], "size": [1000, 220],
                                        "safe": true}},
            {"name": "card", "rect": {"pos": [0, 50], "size": [800, 600]}},
            {"name": "corner", "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                        "pos": [-20, 20], "size": [100, 100]}}
          ]})");
        canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Each call makes a new instance under the canvas, so one test can hold several panels.
    GameObject* panel() {
        auto prefab = Resources::LoadPrefab("Prefabs/Panel");
        EXPECT_TRUE(prefab);
        return world().Instantiate(*prefab, canvas);
    }
    GameObject* canvas = nullptr;
};

TEST_F(CanvasLayoutTest, AnchorsHoldAtEveryWindowShape) {
    // The panel is made once, before the loop, so each window size has to move existing objects
    // rather than lay out new ones.
    GameObject* p = panel();
    struct Case {
        float w, h, cw, ch;
    };
    for (Case c :
         {Case{540, 960, 1080, 1920}, Case{390, 844, 1080, 2337.23f}, Case{768, 1024, 1440, 1920},
          Case{844, 390, 2337.23f, 1080}, Case{1280, 720, 1920, 1080}}) {
        Canvas::SetWindow(c.w, c.h);
        std::string at = std::to_string(int(c.w)) + "x" + std::to_string(int(c.h));
        // The expected size keeps the reference for the orientation whole and lets the other axis
        // grow: 390x844 is scaled by 1080 / 390, so the height becomes 844 * 1080 / 390 = 2337.23.
        EXPECT_NEAR(canvas->sizeDelta().x, c.cw, 0.05f) << at;
        EXPECT_NEAR(canvas->sizeDelta().y, c.ch, 0.05f) << at;
        Box bg = boxOf(*p->Find("bg"));
        EXPECT_NEAR(bg.left, -c.cw / 2, 0.05f) << at << ": the backdrop reaches every edge";
        EXPECT_NEAR(bg.right, c.cw / 2, 0.05f) << at;
        EXPECT_NEAR(bg.top, c.ch / 2, 0.05f) << at;
        EXPECT_NEAR(bg.bottom, -c.ch / 2, 0.05f) << at;
        Box top = boxOf(*p->Find("Top"));
        // The pivot is on the bar's top edge, so pos -10 places that edge directly: on a canvas
        // 1920 high it is at 960 - 10 = 950, and the bottom 200 lower at 750.
        EXPECT_NEAR(top.top, c.ch / 2 - 10, 0.05f) << at << ": the bar hangs from the top edge";
        EXPECT_NEAR(top.bottom, c.ch / 2 - 210, 0.05f) << at;
        // The 40 units taken off the width are shared by both sides because the pivot's x is 0.5,
        // leaving 20 each.
        EXPECT_NEAR(top.left, -c.cw / 2 + 20, 0.05f) << at << ": full width less its margins";
        EXPECT_NEAR(top.right, c.cw / 2 - 20, 0.05f) << at;
        Box label = boxOf(*p->Find("Top/label"));
        // Without anchors a rect sits on its parent's pivot, as it always did.
        EXPECT_NEAR((label.left + label.right) / 2, 0, 0.05f) << at;
        // Top's pivot is on its upper edge, so the label is centred on that edge and not in the
        // middle of the bar.
        EXPECT_NEAR((label.top + label.bottom) / 2, c.ch / 2 - 10, 0.05f) << at;
        Box bottom = boxOf(*p->Find("Bottom"));
        EXPECT_NEAR(bottom.bottom, -c.ch / 2, 0.05f) << at << ": the bar stands on the bottom edge";
        EXPECT_NEAR(bottom.right - bottom.left, 1000, 0.05f) << at;
        Box card = boxOf(*p->Find("card"));
        EXPECT_NEAR(card.left, -400, 0.05f) << at << ": a card stays centred";
        // The card's centre is 50 above the canvas's and its height is 600, so its bottom is at 50
        // - 300 = -250 whatever the window.
        EXPECT_NEAR(card.bottom, -250, 0.05f) << at;
        Box corner = boxOf(*p->Find("corner"));
        EXPECT_NEAR(corner.right, c.cw / 2 - 20, 0.05f) << at;
        EXPECT_NEAR(corner.bottom, -c.ch / 2 + 20, 0.05f) << at;
    }
}

TEST_F(CanvasLayoutTest, SafeRectsKeepClearOfTheInsetsAndBackdropsDoNot) {
    Canvas::SetWindow(390, 844);
    GameObject* p = panel();
    // The checks below fix the order as left, top, right, bottom.
    Canvas::SetInsetsOverride({10, 47, 20, 34});  // points: a notch on top, the home bar below
    // At 390 points for 1080 units, k is about 2.77, so the 47-point inset on top takes about 130
    // units.
    float k = 1.0f / Canvas::scale();             // canvas units per point
    Vec2 c = Canvas::size();
    Box top = boxOf(*p->Find("Top"));
    // The inset comes on top of the template's own offset of 10 and does not replace it.
    EXPECT_NEAR(top.top, c.y / 2 - 47 * k - 10, 0.1f);
    EXPECT_NEAR(top.left, -c.x / 2 + 10 * k + 20, 0.1f);
    EXPECT_NEAR(top.right, c.x / 2 - 20 * k - 20, 0.1f);
    EXPECT_NEAR(boxOf(*p->Find("Bottom")).bottom, -c.y / 2 + 34 * k, 0.1f);
    Box bg = boxOf(*p->Find("bg"));
    EXPECT_NEAR(bg.top, c.y / 2, 0.05f) << "a backdrop still reaches the edges";
    EXPECT_NEAR(bg.bottom, -c.y / 2, 0.05f);
    // A panel made while insets are set is laid out with them at once.
    GameObject* second = panel();
    EXPECT_NEAR(boxOf(*second->Find("Bottom")).bottom, -c.y / 2 + 34 * k, 0.1f);
    // Zero insets must bring rects that were already pushed back to their template places.
    Canvas::SetInsetsOverride({0, 0, 0, 0});
    EXPECT_NEAR(boxOf(*p->Find("Top")).top, c.y / 2 - 10, 0.1f);
}

TEST_F(CanvasLayoutTest, AMoveTheGameMadeSurvivesARelayout) {
    GameObject* p = panel();
    GameObject* bottom = p->Find("Bottom");
    // Slid 500 units down, off the screen, as a panel's exit does.
    bottom->setAnchoredPosition(bottom->anchoredPosition() + Vec2{0, -500});
    // This window gives a canvas 1080 high, so its bottom edge is at -540. The slide of -500 must
    // be kept relative to the new edge, giving -1040.
    Canvas::SetWindow(844, 390);
    EXPECT_NEAR(boxOf(*bottom).bottom, -540 - 500, 0.05f);
    bottom->setAnchoredPosition(bottom->anchoredPosition() + Vec2{0, 500});
    EXPECT_NEAR(boxOf(*bottom).bottom, -540, 0.05f);
}

TEST_F(CanvasLayoutTest, ACloneKeepsItsAnchors) {
    GameObject* p = panel();
    // The copy is taken from a live instance, not from the prefab. The window changes only
    // afterwards, so copied positions alone would fail: the clone needs its own anchors to follow
    // the new shape.
    GameObject* copy = world().Instantiate(*p, canvas);
    Canvas::SetWindow(1280, 720);
    EXPECT_NEAR(boxOf(*copy->Find("Top")).top, 540 - 10, 0.05f);
    EXPECT_NEAR(boxOf(*copy->Find("bg")).right, 960, 0.05f);
}

TEST_F(CanvasLayoutTest, BadAnchorsAreTheTemplatesError) {
    // In turn: an anchor beyond 1, a minimum greater than its maximum, and a string where a pair
    // of numbers is expected.
    for (const char* rect :
         {R"({"anchorMin": [0, 0], "anchorMax": [1.5, 1]})",
          R"({"anchorMin": [0.8, 0], "anchorMax": [0.2, 1]})", R"({"anchorMin": "top"})"}) {
        writeAsset(
            "Prefabs/Bad.json",
            std::string(R"({"name": "Bad", "children": [{"name": "x", "rect": )") + rect + "}]}");
        auto prefab = Resources::LoadPrefab("Prefabs/Bad");
        // Loading must succeed, because bad anchors are reported only when the prefab is
        // instantiated.
        ASSERT_TRUE(prefab);
        EXPECT_THROW(world().Instantiate(*prefab, canvas), TemplateError) << rect;
    }
}
