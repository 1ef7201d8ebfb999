// SPDX-License-Identifier: MIT
// The layout as data, at the sizes players hold: every panel the game has (every template
// Prefabs/UI/Panel*.json, so panels added later are covered without naming them) is shown over
// the running game, in every language of the table, at phone portrait, a narrower phone,
// phone landscape, tablet and desktop sizes, and the state dump's widgets are checked: every
// visible text fits its rect, lies on the screen and is large enough to read; every button
// lies on the screen, is large enough for a thumb on a phone and overlaps no other button of
// its panel; the balls are far enough apart to aim at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/HeadlessGame.h"
#include "app/StateDump.h"
#include "localisation/i18n.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/scene/Prefab.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"
#include "support/TestFiles.h"
#include "ui/GameUtil.h"

namespace {
struct Size {
    int w, h;
    bool phone;
    float minSpacing;  // CSS px between neighbouring balls' centres
};
const Size kSizes[] = {
    {390, 844, true, 44},   {360, 780, true, 38},   {844, 390, true, 38},
    {768, 1024, false, 50}, {1280, 720, false, 38},
};
const char* const kLanguages[] = {"english", "malay", "filipino"};

struct Rect {
    float x, y, w, h;
    static Rect Of(const Json& r) {
        return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
    float overlapArea(const Rect& o) const {
        float ox = std::min(x + w, o.x + o.w) - std::max(x, o.x);
        float oy = std::min(y + h, o.y + o.h) - std::max(y, o.y);
        return ox > 0 && oy > 0 ? ox * oy : 0;
    }
};

bool drawnText(const GameObject& g) {
    const Text* t = g.GetComponent<Text>();
    if (!t || t->text.empty() || t->color.a <= 0.02f || !g.activeInHierarchy()) return false;
    // Invisible while a parent is scaled to nothing (a badge not yet popped).
    Vec3 s = g.lossyScale();
    return std::fabs(s.x) > 1e-6f && std::fabs(s.y) > 1e-6f;
}
}  // namespace

class LayoutTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        fonts_ = SdlTextCache::ForMeasuring("");
        if (!fonts_) GTEST_SKIP() << "DejaVu Sans not installed";
        TextFit::SetShared(fonts_.get());
    }
    void TearDown() override {
        TextFit::SetShared(nullptr);
        fonts_.reset();
    }

    // Checks the widgets below `scope` (a path prefix) as the dump reports them.
    void check(World& world, const std::string& scope, const Size& size, const std::string& what) {
        StateDump dump(world);
        Json j = dump.Build();
        const float W = static_cast<float>(size.w), H = static_cast<float>(size.h);
        const float tol = 1.0f;
        std::vector<std::pair<std::string, Rect>> buttons;
        int texts = 0;
        for (const Json& wdg : j["widgets"]) {
            std::string path = wdg["path"];
            if (path.rfind(scope, 0) != 0) continue;
            GameObject* g = world.Find(path);
            if (!g || !g->activeInHierarchy()) continue;
            Rect r = Rect::Of(wdg["rect"]);
            std::string at = what + " " + path;
            if (wdg["kind"] == "text") {
                if (!drawnText(*g)) continue;
                ++texts;
                const Text* t = g->GetComponent<Text>();
                EXPECT_TRUE(wdg["fits"].get<bool>()) << at << ": \"" << t->text << "\" overflows";
                float font = wdg["font"].get<float>();
                float least = t->body ? TextFit::kBodyMinPoints : TextFit::kMinPoints;
                EXPECT_GE(font + 0.05f, least) << at << ": text of " << font << " points";
                EXPECT_TRUE(r.x >= -tol && r.y >= -tol && r.x + r.w <= W + tol &&
                            r.y + r.h <= H + tol)
                    << at << " lies off the screen: " << wdg["rect"].dump();
            } else {
                // The balls are the board's, checked by their spacing below.
                if (!g->GetComponent<Button>()->interactable ||
                    path.find("/mLevelRoot/") != std::string::npos)
                    continue;
                EXPECT_TRUE(r.x >= -tol && r.y >= -tol && r.x + r.w <= W + tol &&
                            r.y + r.h <= H + tol)
                    << at << " lies off the screen: " << wdg["rect"].dump();
                if (size.phone) {
                    EXPECT_TRUE(r.w >= 48 - 0.05f && r.h >= 48 - 0.05f)
                        << at << ": a " << r.w << " x " << r.h << " target";
                }
                buttons.emplace_back(path, r);
            }
        }
        for (size_t a = 0; a < buttons.size(); ++a)
            for (size_t b = a + 1; b < buttons.size(); ++b) {
                // A button inside another (a close icon on a card that is itself a button)
                // is the front one's; side by side they must not share any ground.
                const std::string &pa = buttons[a].first, &pb = buttons[b].first;
                if (pb.rfind(pa + "/", 0) == 0 || pa.rfind(pb + "/", 0) == 0) continue;
                EXPECT_LT(buttons[a].second.overlapArea(buttons[b].second), 1.0f)
                    << what << ": " << pa << " and " << pb << " overlap";
            }
        EXPECT_GT(texts + static_cast<int>(buttons.size()), 0)
            << what << ": nothing under " << scope;
    }

    std::unique_ptr<SdlTextCache> fonts_;
};

TEST_P(LayoutTest, EveryPanelFitsEverySize) {
    const std::string lang = GetParam();
    std::vector<std::string> panels;
    for (auto& e : std::filesystem::directory_iterator(shippedAssets() / "Prefabs" / "UI")) {
        std::string name = e.path().stem().string();
        if (e.path().extension() == ".json" && name.rfind("Panel", 0) == 0 && name != "PanelGame")
            panels.push_back(name);
    }
    std::sort(panels.begin(), panels.end());
    ASSERT_GE(panels.size(), 8u);

    for (const Size& size : kSizes) {
        HeadlessGame::Config cfg;
        cfg.sound = false;
        HeadlessGame game(cfg);
        World& world = game.world();
        Canvas::SetWindow(static_cast<float>(size.w), static_cast<float>(size.h));
        const std::string at = lang + " " + std::to_string(size.w) + "x" + std::to_string(size.h);
        ASSERT_TRUE(game.WaitFor([&] { return game.Shown("PanelMain"); }, 30)) << at;
        i18n::setLanguage(lang);
        game.Seconds(1);
        ASSERT_EQ(i18n::getLanguage(), lang);
        check(world, "Canvas/PanelsRoot/PanelMain", size, at + " main menu:");

        game.StartFromMainMenu();
        ASSERT_TRUE(game.WaitForPlay()) << at;
        game.Seconds(1);
        check(world, "Canvas/PanelsRoot/PanelGame", size, at + " level:");
        StateDump dump(world);
        App::AddGameProviders(dump);
        Json balls = dump.Build()["balls"];
        ASSERT_GT(balls.size(), 10u) << at;
        float spacing = 1e9f;
        for (size_t a = 0; a < balls.size(); ++a)
            for (size_t b = a + 1; b < balls.size(); ++b)
                spacing = std::min(
                    spacing, std::hypot(balls[a]["px"].get<float>() - balls[b]["px"].get<float>(),
                                        balls[a]["py"].get<float>() - balls[b]["py"].get<float>()));
        EXPECT_GE(spacing, size.minSpacing) << at << ": balls " << spacing << " CSS px apart";
        for (const Json& b : balls) {
            float px = b["px"], py = b["py"];
            EXPECT_TRUE(px > 0 && py > 0 && px < size.w && py < size.h)
                << at << ": a ball off the screen";
        }

        GameObject* root = world.Find("Canvas/PanelsRoot");
        ASSERT_NE(root, nullptr);
        for (const std::string& name : panels) {
            GameObject* panel = root->Find(name);
            if (!panel) {
                auto prefab = Resources::LoadPrefab("Prefabs/UI/" + name);
                ASSERT_TRUE(prefab) << name;
                panel = world.Instantiate(*prefab, root);
            }
            panel->SetActive(true);
            panel->SetAsLastSibling();
            game.Seconds(1);
            if (panel->activeInHierarchy())
                check(world, "Canvas/PanelsRoot/" + name, size, at + " " + name + ":");
            panel->SetActive(false);
            game.Frames(2);
        }
        // The dialog, with the longest message the game shows.
        GameUtil::Require().ShowModal(
            i18n::t("quit_ask"), [] {}, true);
        game.Seconds(1);
        if (GameObject* m = GameUtil::Require().modalObject())
            check(world, m->path(), size, at + " dialog:");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutTest, ::testing::ValuesIn(kLanguages));
