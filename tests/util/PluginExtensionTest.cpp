// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"
#include "util/PluginExtension.h"

// Covers the PluginExtension helpers: logging, key=value strings, shuffling, transforms, click
// binding, repetition, colour alpha and random jitter. Each test calls the static functions
// directly and checks the value returned, the object changed or the captured log. The world
// fixture provides the objects and the log.
class PluginExtensionTest : public WorldFixture {};

namespace {

// Compares with a tolerance because positions pass through the parent's offset and scale in
// floating point.
void expectVec(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}
}  // namespace

TEST_F(PluginExtensionTest, Log2JoinsValuesAndWritesNullForAbsentOnes) {
    PluginExtension::Log2(1, nullptr, "a");
    // An empty optional and a null C string must both print as null, and a bool as a word rather
    // than 1. The cast gives the null its char pointer type, a different case from the bare
    // nullptr above.
    PluginExtension::Log2(std::optional<int>(), 2.5f, std::string("b"), true,
                          static_cast<const char*>(nullptr));
    // A call without arguments still writes one line, with empty text.
    PluginExtension::Log2();
    auto lines = log.take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "1, null, a");
    EXPECT_EQ(lines[1].text, "null, 2.5, b, true, null");
    EXPECT_EQ(lines[2].text, "");
}

TEST_F(PluginExtensionTest, AddValReplacesInPlaceOrAppends) {
    struct Case {
        std::string str, key, val, want;
    } cases[] = {
        {"", "a", "1", ";a=1"},           {";a=1;b=2", "a", "5", ";a=5;b=2"},
        {";a=1", "b", "2", ";a=1;b=2"},   {";a=1;b=2", "b", "7", ";a=1;b=7"},
        {";xa=1", "a", "2", ";xa=1;a=2"}, {";a=;b=2", "a", "x", ";a=x;b=2"},
    };
    // Replacing keeps the order of the pairs: setting a to 5 in ";a=1;b=2" gives ";a=5;b=2". In
    // ";xa=1" the key a is absent, since xa is another key, so the pair is appended. The input
    // string is printed when a case fails.
    for (auto& c : cases) EXPECT_EQ(PluginExtension::AddVal(c.str, c.key, c.val), c.want) << c.str;
    EXPECT_EQ(PluginExtension::AddVal(";n=1", "n", 42), ";n=42");
}

TEST_F(PluginExtensionTest, GetValFindsOnlyWholeKeys) {
    EXPECT_EQ(PluginExtension::GetVal(";a=1;b=2", "b"), "2");
    EXPECT_EQ(PluginExtension::GetVal(";a=1;b=2", "a"), "1");
    EXPECT_EQ(PluginExtension::GetVal(";a=1;b=2", "c"), std::nullopt);
    // The match must begin right after the semicolon, or the tail of xa would pass for a.
    EXPECT_EQ(PluginExtension::GetVal(";xa=1", "a"), std::nullopt);
    // A key with an empty value gives an empty string, which callers can tell apart from the
    // nullopt of an absent key.
    EXPECT_EQ(PluginExtension::GetVal(";a=", "a"), "");
    EXPECT_EQ(PluginExtension::GetVal(";7=seven", 7), "seven");
    EXPECT_EQ(PluginExtension::GetVal("", "a"), std::nullopt);
}

TEST_F(PluginExtensionTest, ShuffleIsASeededPermutation) {
    std::vector<int> base(20);
    std::iota(base.begin(), base.end(), 0);
    auto a = base, b = base;
    // The same seed must give the same order; the later checks also need seeds 7 and 8 to give
    // different orders, and seed 7 to move something.
    PluginExtension::Shuffle(a, 7);
    PluginExtension::Shuffle(b, 7);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, base);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), base.begin()));
    auto c = base;
    PluginExtension::Shuffle(c, 8);
    EXPECT_NE(c, a);

    std::vector<std::string> empty, one{"x"};
    // Lists of zero and one element have nothing to swap and must come back unchanged.
    PluginExtension::Shuffle(empty, 1);
    PluginExtension::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<std::string>{"x"});
    // Unseeded shuffles still permute.
    auto d = base;
    PluginExtension::Shuffle(d);
    // Only the contents are compared, because an unseeded order cannot be predicted.
    EXPECT_TRUE(std::is_permutation(d.begin(), d.end(), base.begin()));
}

TEST_F(PluginExtensionTest, LookAt2DPointsLocalUpAtTheTarget) {
    GameObject* g = world().CreateObject("g");
    PluginExtension::LookAt2D(g, Vec3{1, 0, 0});
    // Rotation is counter-clockwise from local up, so facing +x from the origin is -90 degrees.
    // The optional last argument is added to the result: a target straight up with 45 gives 0 +
    // 45.
    EXPECT_NEAR(g->rotation(), -90.0f, 1e-3f);
    PluginExtension::LookAt2D(g, Vec3{0, 1, 0});
    EXPECT_NEAR(g->rotation(), 0.0f, 1e-3f);
    PluginExtension::LookAt2D(g, Vec3{0, 1, 0}, 45);
    EXPECT_NEAR(g->rotation(), 45.0f, 1e-3f);
    GameObject* target = world().CreateObject("t");
    // The target is straight above: (3,5) - (3,2) = (0,3), so the angle is 0. Using the target's
    // position without subtracting the object's own would give about -31 degrees.
    target->setPosition({3, 5, 0});
    g->setPosition({3, 2, 0});
    PluginExtension::LookAt2D(g, target);
    EXPECT_NEAR(g->rotation(), 0.0f, 1e-3f);
}

TEST_F(PluginExtensionTest, TransformSettersChangeOnlyTheirComponent) {
    GameObject* parent = world().CreateObject("p");
    // The parent's offset and scale make world and local values differ: local (1,2,3) is world (10
    // + 2*1, 20 + 2*2, 3) = (12,24,3).
    parent->setLocalPosition({10, 20, 0});
    parent->setLocalScale({2, 2, 1});
    GameObject* g = world().CreateObject("g", parent);
    g->setLocalPosition({1, 2, 3});

    // SetX and SetY work in world space, so x goes from 12 to 0 while the world y of 24 stays.
    PluginExtension::SetX(g, 0);
    expectVec(g->position(), {0, 24, 3});
    PluginExtension::SetY(g, 1);
    expectVec(g->position(), {0, 1, 3});
    // The z of 99 is ignored. Undoing the parent gives local x (14 - 10) / 2 = 2 and y (26 - 20) /
    // 2 = 3, with z still 3.
    PluginExtension::SetPosition2D(g, {14, 26, 99});
    expectVec(g->localPosition(), {2, 3, 3});

    PluginExtension::SetLocalX(g, 5);
    PluginExtension::SetLocalY(g, 6);
    PluginExtension::SetLocalZ(g, 7);
    expectVec(g->localPosition(), {5, 6, 7});
    // The Move functions add to the local value where the Set functions replace it: 5 + 1, 6 - 1
    // and 7 + 0.5.
    PluginExtension::MoveLocalX(g, 1);
    PluginExtension::MoveLocalY(g, -1);
    PluginExtension::MoveLocalZ(g, 0.5f);
    expectVec(g->localPosition(), {6, 5, 7.5f});
    PluginExtension::MoveLocalXYZ(g, 1, 2, 3);
    expectVec(g->localPosition(), {7, 7, 10.5f});

    PluginExtension::SetLocalScaleX(g, 3);
    PluginExtension::SetLocalScaleY(g, 4);
    PluginExtension::SetLocalScaleZ(g, 5);
    expectVec(g->localScale(), {3, 4, 5});
}

TEST_F(PluginExtensionTest, OnClickBindsByChildPath) {
    GameObject* root = world().CreateObject("root");
    GameObject* bar = world().CreateObject("Bar", root);
    Button* btn = world().CreateObject("Btn", bar)->AddComponent<Button>();
    world().CreateObject("Plain", root);

    int clicks = 0;
    PluginExtension::OnClick(root, "Bar/Btn", [&] { ++clicks; });
    // A second binding adds to the first instead of replacing it, so one press counts 1 + 10 = 11.
    PluginExtension::OnClick(root, "Bar/Btn", [&] { clicks += 10; });
    btn->Invoke();
    EXPECT_EQ(clicks, 11);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);

    // A path that leads nowhere and an object without a Button end in the same warning.
    PluginExtension::OnClick(root, "Missing", [&] { ++clicks; });
    PluginExtension::OnClick(root, "Plain", [&] { ++clicks; });
    EXPECT_TRUE(log.contains(LogLevel::Warning, "button Missing not found"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "button Plain not found"));

    log.clear();
    // The casts give the null a type, so both kinds of root are covered.
    PluginExtension::OnClick(static_cast<GameObject*>(nullptr), "Bar/Btn", [&] { ++clicks; });
    PluginExtension::OnClick(static_cast<Component*>(nullptr), "Bar/Btn", [&] { ++clicks; });
    PluginExtension::OnClick(btn, "", [&] { ++clicks; });  // from a component: its object
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

TEST_F(PluginExtensionTest, TimesRunsCountTimes) {
    int n = 0;
    PluginExtension::Times(3, [&] { ++n; });
    EXPECT_EQ(n, 3);
    PluginExtension::Times(0, [&] { ++n; });
    // A negative count behaves like zero, so n stays at 3.
    PluginExtension::Times(-1, [&] { ++n; });
    EXPECT_EQ(n, 3);
}

TEST_F(PluginExtensionTest, SetColorAlphaKeepsTheColour) {
    Image* img = world().CreateObject("i")->AddComponent<Image>();
    img->color = {0.2f, 0.4f, 0.6f, 1};
    PluginExtension::SetColorAlpha(img, 0.25f);
    EXPECT_EQ(img->color, (Color{0.2f, 0.4f, 0.6f, 0.25f}));
    Text* txt = world().CreateObject("t")->AddComponent<Text>();
    PluginExtension::SetColorAlpha(txt, 0);
    EXPECT_EQ(txt->color.a, 0.0f);
    EXPECT_EQ(txt->color.r, 1.0f);
    PluginExtension::SetColorAlpha(nullptr, 1);  // nothing to change
}

TEST_F(PluginExtensionTest, JitterStaysWithinItsBounds) {
    // A fixed seed makes the draws, and so the spread checks after the loop, repeatable.
    Random::Seed(3);
    float lo = 100, hi = -100;
    for (int i = 0; i < 2000; ++i) {
        float v = PluginExtension::DeltaPercent(10, 0.1f);
        ASSERT_GE(v, 9.0f);
        ASSERT_LE(v, 11.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // Delta takes an absolute amount, -4 +- 0.5, while DeltaPercent takes a fraction of the
        // value, 10 +- 1.
        float d = PluginExtension::Delta(-4, 0.5f);
        ASSERT_GE(d, -4.5f);
        ASSERT_LE(d, -3.5f);
        // A negative value must not turn the bounds around: 10% of -10 still gives -11 to -9.
        float n = PluginExtension::DeltaPercent(-10, 0.1f);
        ASSERT_GE(n, -11.0f);
        ASSERT_LE(n, -9.0f);
    }
    EXPECT_LT(lo, 9.2f);  // the draws spread over the range
    EXPECT_GT(hi, 10.8f);
    EXPECT_EQ(PluginExtension::Delta(5, 0), 5.0f);
}
