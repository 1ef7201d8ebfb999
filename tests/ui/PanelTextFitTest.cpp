// SPDX-License-Identifier: MIT
// Every localised one-line label of the shipped panels, in every language of the table, is
// measured with the real font as the renderer would draw it: it must stay inside its own
// rectangle and clear of the icons beside it. Long Malay and Filipino titles otherwise run
// off their ribbons, under the close button, or into the number next to them.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "localisation/langs.h"
#include "localisation/localize.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestFiles.h"
#include "support/WorldFixture.h"

namespace {
struct Span {
    float x0, x1, y0, y1;
    bool overlaps(const Span& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The object's rectangle in its parent's space.
Span rectInParent(const GameObject& g) {
    Vec2 p = g.anchoredPosition(), mn = g.rectMin(), sz = g.sizeDelta();
    Vec3 s = g.localScale();
    return {p.x + mn.x * s.x, p.x + (mn.x + sz.x) * s.x, p.y + mn.y * s.y,
            p.y + (mn.y + sz.y) * s.y};
}
}  // namespace

class PanelTextFitTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Resources::SetRoot(shippedAssets());
        Resources::ClearCache();
        langs::ResetForTests();
        langs::Init();
        ASSERT_EQ(TTF_Init(), 0);
        holder = world().CreateObject("holder");
        holder->SetActive(false);
    }
    void TearDown() override {
        fonts.reset();
        TTF_Quit();
        langs::ResetForTests();
        WorldFixture::TearDown();
        Resources::SetRoot(Resources::DefaultRoot());
    }

    // The drawn width of one line, in the label's own units, at the window scale `unit`
    // (font pixels per canvas unit), outline included.
    float drawnWidth(const Text& t, const std::string& s, float unit) {
        int px = SdlTextCache::QuantizeSize(t.fontSize * unit);
        float k = t.fontSize / static_cast<float>(px);
        float outline = (t.outlineColor.a > 0 && t.outlineWidth > 0) ? t.outlineWidth : 0;
        return fonts->Measure(s, t.bold, px) * k + 2 * outline;
    }

    GameObject* holder = nullptr;
    std::unique_ptr<SdlTextCache> fonts;
};

TEST_F(PanelTextFitTest, LocalisedLabelsFitTheirRectanglesAndClearTheirIcons) {
    fonts = std::make_unique<SdlTextCache>(nullptr);
    if (SdlTextCache::FindFont(true).empty()) GTEST_SKIP() << "DejaVu Sans not installed";
    ASSERT_TRUE(fonts->Open(""));

    const std::vector<std::string> templates = {
        "Prefabs/UI/PanelAgain",    "Prefabs/UI/PanelEnd",     "Prefabs/UI/PanelGame",
        "Prefabs/UI/PanelGuide",    "Prefabs/UI/PanelLoading", "Prefabs/UI/PanelMain",
        "Prefabs/UI/PanelNewLevel", "Prefabs/UI/PanelPause",   "Prefabs/UI/PanelRevival",
        "Prefabs/UI/PanelSet",      "Prefabs/GameUtil",        "PopupModal"};
    const std::vector<std::string> languages = {"english", "malay", "filipino"};
    // A phone-sized window and the full-size canvas: font sizes are rounded differently.
    const float units[] = {0.5f, 1.0f};
    const float slack = 2;  // canvas units

    int checked = 0;
    for (const std::string& path : templates) {
        auto prefab = Resources::LoadPrefab(path);
        ASSERT_TRUE(prefab) << path;
        GameObject* root = world().Instantiate(*prefab, holder);
        for (localize* loc : root->GetComponentsInChildren<localize>(true)) {
            GameObject* g = loc->gameObject();
            Text* text = g->GetComponent<Text>();
            if (!text || text->wrap || !g->parent()) continue;
            Span own = rectInParent(*g);
            for (const std::string& lang : languages) {
                std::string s = langs::TestGet(lang, loc->key);
                if (s.empty() || s.find('\n') != std::string::npos) continue;
                for (float unit : units) {
                    float w = drawnWidth(*text, s, unit);
                    float x0 = text->alignment == Text::Align::Left    ? own.x0
                               : text->alignment == Text::Align::Right ? own.x1 - w
                                                                       : (own.x0 + own.x1 - w) / 2;
                    Span drawn{x0, x0 + w, own.y0, own.y1};
                    std::string where = g->path() + " (" + lang + ": \"" + s + "\")";
                    EXPECT_GE(drawn.x0, own.x0 - slack) << where << " runs out on the left";
                    EXPECT_LE(drawn.x1, own.x1 + slack) << where << " runs out on the right";
                    // Icons beside the label: sibling images that are not a text's backdrop.
                    for (GameObject* sib : g->parent()->children()) {
                        if (sib == g || !sib->GetComponent<Image>() || sib->GetComponent<Text>() ||
                            sib->childCount() > 0)
                            continue;
                        EXPECT_FALSE(drawn.overlaps(rectInParent(*sib)))
                            << where << " runs into " << sib->name();
                    }
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 100) << "the templates' labels were not found";
}
