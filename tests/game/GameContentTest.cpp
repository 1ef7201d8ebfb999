// SPDX-License-Identifier: MIT
// The shipped game content the puzzle code runs on: the game configuration of the main scene
// (looks, erase tiers, effects, material) and the level panels' templates. Each template is
// built under an inactive holder, so its references are resolved and checked but nothing runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/BallType.h"
#include "game/GameManager.h"
#include "game/LightingHandle.h"
#include "game/PanelGame.h"
#include "localisation/localize.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/scene/Json.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/TemplateLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "support/TestFiles.h"
#include "support/WorldFixture.h"
#include "ui/ButtonEventScale.h"

namespace {}  // namespace

// Loads the shipped scene configuration and panel templates and checks what the puzzle code
// expects to find in them: object names, components, sprites, order and sizes. SetUp points
// Resources at the shipped assets and makes an inactive holder; build places a template under it,
// and sceneConfiguration loads the GameManager alone. Both can return null, so callers assert on
// the result before using it. Most tests end by checking that the log holds no errors, which also
// catches complaints made while a template was being built.
class GameContentTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Resources::SetRoot(shippedAssets());
        // Clears what was cached earlier, so that assets are read from the root just set and not
        // served from another one.
        Resources::ClearCache();
        holder = world().CreateObject("holder");
        // Objects built below an inactive parent are inactive in the scene even when their own
        // flag is on, so checks on activeSelf still show what the template says.
        holder->SetActive(false);
        holder->setSizeDelta({1080, 1920});  // the panels' root: panels stretch to it
    }
    void TearDown() override {
        // The base fixture is taken down while the shipped root is still set; the default root
        // comes back last, for the tests that follow.
        WorldFixture::TearDown();
        Resources::SetRoot(Resources::DefaultRoot());
    }

    // The scene's game configuration object alone, loaded inactive: its fields are read from
    // the scene, its start-up does not run.
    GameManager* sceneConfiguration() {
        auto text = Resources::LoadText("Scenes/Main");
        if (!text) return nullptr;
        Json scene = Json::parse(*text);
        Json only = Json::object();
        only["objects"] = Json::array();
        // Copies the GameManager object into a scene of its own. The loop holds references, so the
        // active flag is changed in the parsed scene, before the object is copied, and the asset
        // on disk stays as it is.
        for (auto& obj : scene["objects"])
            if (obj.value("name", "") == "GameManager") {
                obj["active"] = false;
                only["objects"].push_back(obj);
            }
        TemplateLoader(world()).LoadScene("Scenes/Main", only);
        // The argument includes inactive objects; without it the manager, loaded inactive, would
        // not be found.
        return world().FindObjectOfType<GameManager>(true);
    }

    GameObject* build(const std::string& path) {
        auto prefab = Resources::LoadPrefab(path);
        EXPECT_TRUE(prefab) << path;
        // A template that fails to load is reported with its path and gives null, so the test can
        // stop at its own assertion.
        return prefab ? world().Instantiate(*prefab, holder) : nullptr;
    }

    void expectNoErrors() {
        for (auto& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    }

    GameObject* holder = nullptr;
};

TEST_F(GameContentTest, ConfigurationHasALookAndAnExplosionPerColour) {
    GameManager* gm = sceneConfiguration();
    ASSERT_NE(gm, nullptr);
    expectNoErrors();
    // The loop below indexes the looks by colour, so a wrong count has to end the test here.
    ASSERT_EQ(gm->mBallsLook.size(), static_cast<size_t>(kBallTypeCount));
    // Must stay in the order of BallType, since position c is compared with look c.
    const char* colours[] = {"blue", "green", "purple", "red", "yellow"};
    for (int c = 0; c < kBallTypeCount; ++c) {
        const BallsLook& look = gm->mBallsLook[c];
        ASSERT_TRUE(look.sprite) << colours[c];
        ASSERT_TRUE(look.explosion) << colours[c];
        // In BallType order: the look of BLUE is the blue ball and its blue burst.
        EXPECT_NE(look.explosion->path().find(colours[c]), std::string::npos)
            << look.explosion->path();
        // Building the explosion shows that the template behind the path loads and holds an
        // emitter, which a reference alone does not.
        GameObject* boom = build(look.explosion->path());
        ASSERT_NE(boom, nullptr);
        EXPECT_FALSE(boom->GetComponentsInChildren<ParticleEmitter>(true).empty()) << colours[c];
    }
    ASSERT_TRUE(gm->BallEraseEffect);
    GameObject* erase = build(gm->BallEraseEffect->path());
    ASSERT_NE(erase, nullptr);
    for (ParticleEmitter* e : erase->GetComponentsInChildren<ParticleEmitter>(true))
        EXPECT_TRUE(e->playOnEnable) << "a pooled effect bursts again on every spawn";
    ASSERT_TRUE(gm->freshMaterial);
    // Looked up by name, so the material has to declare a float of exactly this name.
    EXPECT_TRUE(gm->freshMaterial->HasFloat("_Interval"));
    ASSERT_TRUE(gm->mLevels);
    EXPECT_GE(gm->mLevels->count(), 30);
}

// The tiers rise with the cluster size, the first one catches the lone ball, and every badge a
// tier names is a drawn, localised badge waiting inactive under "assess/" of the level panel.
TEST_F(GameContentTest, EraseTiersRiseAndNameBadgesOfTheLevelPanel) {
    GameManager* gm = sceneConfiguration();
    ASSERT_NE(gm, nullptr);
    // Entry 0 is read next, and the loop compares each tier with the one before it.
    ASSERT_GE(gm->mBallsEffects.size(), 4u);
    EXPECT_EQ(gm->mBallsEffects[0]->countHit, 1);
    EXPECT_TRUE(gm->mBallsEffects[0]->effectClip) << "a lone ball answers with a sound";
    GameObject* panel = build("Prefabs/UI/PanelGame");
    ASSERT_NE(panel, nullptr);
    int badges = 0;
    for (size_t i = 0; i < gm->mBallsEffects.size(); ++i) {
        const BallsEffect& t = *gm->mBallsEffects[i];
        // The first tier has none before it to compare with. It is also the tier of the lone ball,
        // which stays on the board, so no pop sound is asked of it.
        if (i > 0) {
            // Strictly greater, so two tiers with the same cluster size fail as well.
            EXPECT_GT(t.countHit, gm->mBallsEffects[i - 1]->countHit) << t.name;
            EXPECT_TRUE(t.clip) << t.name << ": every popped ball makes a sound";
        }
        // A tier may have no badge; the count below still asks for at least three that do.
        if (t.effectUI.empty()) continue;
        ++badges;
        EXPECT_TRUE(t.effectClip) << t.name << ": a badge comes with its jingle";
        // The badge is found by the name the tier gives, so renaming one without the other fails
        // here.
        GameObject* badge = panel->Find("assess/" + t.effectUI);
        ASSERT_NE(badge, nullptr) << t.effectUI;
        EXPECT_FALSE(badge->activeSelf()) << t.effectUI;
        ASSERT_NE(badge->GetComponent<Image>(), nullptr);
        EXPECT_TRUE(badge->GetComponent<Image>()->sprite) << t.effectUI;
        auto labels = badge->GetComponentsInChildren<localize>(true);
        ASSERT_EQ(labels.size(), 1u) << t.effectUI;
        // The badge's name doubles as the key of its translated text.
        EXPECT_EQ(labels[0]->key, t.effectUI);
    }
    EXPECT_GE(badges, 3);
    expectNoErrors();
}

TEST_F(GameContentTest, LevelPanelHasThumbSizedPowerUpsWithIconsAndPressFeedback) {
    GameObject* g = build("Prefabs/UI/PanelGame");
    ASSERT_NE(g, nullptr);
    PanelGame* panel = g->GetComponent<PanelGame>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->mDefaultLevel);
    EXPECT_EQ(panel->mDefaultLevel->path(), "Prefabs/UI/level/default");
    ASSERT_TRUE(panel->mLevelRoot);
    EXPECT_NE(g->Find("flyPoint"), nullptr);
    // Checked together before mNowAmount is used on the next line.
    ASSERT_TRUE(panel->mNowAmount && panel->mGoalAmount && panel->mLevelText);
    EXPECT_NE(panel->mNowAmount->gameObject()->parent(), nullptr)
        << "score labels fly to its parent";

    // One row of the table: the name the button's object must have, the panel's reference to it,
    // and the sprite its icon must show.
    struct Power {
        const char* name;
        Ref<Button> button;
        const char* icon;
    };
    std::vector<Power> powers{{"mBtnBomb", panel->mBtnBomb, "icon_bomb"},
                              {"mBtnFresh", panel->mBtnFresh, "icon_refresh"},
                              {"mBtnSame", panel->mBtnSame, "icon_lightning"},
                              {"mBtnAll", panel->mBtnAll, "icon_clearall"},
                              {"mBtnPause", panel->mBtnPause, "icon_pause"}};
    // Going through the panel's references and then comparing names also catches two buttons wired
    // the wrong way round.
    for (const Power& p : powers) {
        ASSERT_TRUE(p.button) << p.name;
        GameObject* b = p.button->gameObject();
        EXPECT_EQ(b->name(), p.name);
        // Width and height are checked separately, so a wide but flat button fails.
        EXPECT_GE(b->sizeDelta().x, 150) << p.name;
        EXPECT_GE(b->sizeDelta().y, 150) << p.name;
        EXPECT_NE(b->GetComponent<ButtonEventScale>(), nullptr) << p.name;
        // The aimed power-ups copy the first child as the icon that follows the finger.
        ASSERT_GT(b->childCount(), 0) << p.name;
        Image* icon = b->GetChild(0)->GetComponent<Image>();
        ASSERT_NE(icon, nullptr) << p.name;
        ASSERT_TRUE(icon->sprite) << p.name;
        EXPECT_EQ(icon->sprite, Resources::LoadSprite(std::string("Sprites/gen/") + p.icon))
            << p.name;
        EXPECT_FALSE(icon->raycastTarget) << p.name << ": the icon must not hide the ball under it";
    }
    expectNoErrors();
}

TEST_F(GameContentTest, EveryButtonOfThePuzzlePanelsGivesPressFeedback) {
    for (const char* path :
         {"Prefabs/UI/PanelGame", "Prefabs/UI/PanelNewLevel", "Prefabs/UI/PanelEnd",
          "Prefabs/UI/PanelRevival", "Prefabs/UI/PanelAgain"}) {
        GameObject* g = build(path);
        ASSERT_NE(g, nullptr);
        // Includes inactive objects, which matters because the holder makes the whole panel
        // inactive.
        for (Button* b : g->GetComponentsInChildren<Button>(true))
            EXPECT_NE(b->gameObject()->GetComponent<ButtonEventScale>(), nullptr)
                << path << ": " << b->gameObject()->name();
    }
    expectNoErrors();
}

// Every card closed from its top-right corner has the same close button there: its look, its
// size, its icon and where it sits on the corner.
TEST_F(GameContentTest, EveryCardsCornerCloseButtonLooksTheSame) {
    // The size and the offset from the card's corner are in canvas units, and the two strings are
    // sprite paths. The defaults stand for anything the panel lacks.
    struct Look {
        std::string sprite, icon;
        float slice = 0, w = 0, h = 0, dx = 0, dy = 0;
        bool operator==(const Look&) const = default;
    };
    // Measures one close button. A missing panel, card or button is reported and gives a default
    // Look, since a fatal assertion cannot be used in a lambda that returns a value.
    auto lookOf = [&](const std::string& panel, const std::string& button) {
        Look l;
        GameObject* g = build("Prefabs/UI/" + panel);
        GameObject* card = g ? g->Find("card") : nullptr;
        GameObject* b = card ? card->Find(button) : nullptr;
        EXPECT_TRUE(b) << panel << "/card/" << button;
        if (!b) return l;
        EXPECT_TRUE(b->GetComponent<Button>() && b->GetComponent<ButtonEventScale>()) << panel;
        Image* img = b->GetComponent<Image>();
        Image* icon = b->childCount() > 0 ? b->GetChild(0)->GetComponent<Image>() : nullptr;
        if (img && img->sprite) l.sprite = img->sprite->path();
        if (icon && icon->sprite) l.icon = icon->sprite->path();
        if (img) l.slice = img->sliceBorder;
        // Corner 0 is the lower left and corner 2 the upper right, so their difference gives the
        // size and their average the centre.
        Vec3 bc[4], cc[4];
        b->GetWorldCorners(bc);
        card->GetWorldCorners(cc);
        // Built outside a canvas: world units are canvas units.
        float k = 1.0f;
        l.w = (bc[2].x - bc[0].x) * k;
        l.h = (bc[2].y - bc[0].y) * k;
        // The button's centre from the card's top-right corner.
        l.dx = std::round(((bc[0].x + bc[2].x) * 0.5f - cc[2].x) * k);
        l.dy = std::round(((bc[0].y + bc[2].y) * 0.5f - cc[2].y) * k);
        return l;
    };
    Look settings = lookOf("PanelSet", "btnClose");
    // Without this, a settings panel with no sprite would match other panels that have none
    // either.
    EXPECT_FALSE(settings.sprite.empty());
    // The settings panel is the pattern for the other three. The button's object is not named the
    // same in each of them, so the name goes with the panel.
    for (auto [panel, button] :
         {std::pair{"PanelPause", "btnClose"}, std::pair{"PanelAgain", "close"},
          std::pair{"PanelRecords", "close"}}) {
        Look l = lookOf(panel, button);
        EXPECT_EQ(l.sprite, settings.sprite) << panel;
        EXPECT_EQ(l.icon, settings.icon) << panel;
        EXPECT_EQ(l.slice, settings.slice) << panel;
        EXPECT_EQ(l.w, settings.w) << panel;
        EXPECT_EQ(l.h, settings.h) << panel;
        EXPECT_EQ(l.dx, settings.dx) << panel << ": across the corner";
        EXPECT_EQ(l.dy, settings.dy) << panel << ": across the corner";
    }
    expectNoErrors();
}

// A result panel's backdrop takes the pointer, so a tap meant for its card never reaches the
// board underneath.
TEST_F(GameContentTest, ResultPanelsBlockTheBoardAndShowTheirFields) {
    GameObject* revival = nullptr;
    for (std::string path : {"Prefabs/UI/PanelNewLevel", "Prefabs/UI/PanelEnd",
                             "Prefabs/UI/PanelRevival", "Prefabs/UI/PanelAgain"}) {
        GameObject* g = build(path);
        ASSERT_NE(g, nullptr);
        // Kept for the countdown check after the loop, which applies to this panel alone.
        if (path == "Prefabs/UI/PanelRevival") revival = g;
        Image* dim = g->GetComponent<Image>();
        ASSERT_NE(dim, nullptr) << path;
        // The backdrop is the image on the panel's root, and this flag is what makes it catch the
        // pointer.
        EXPECT_TRUE(dim->raycastTarget) << path;
        EXPECT_LT(dim->color.a, 1.0f) << path << ": the board stays visible through the backdrop";
        // At least the size of the holder, so that no strip of the board is left open at the
        // edges.
        EXPECT_GE(g->sizeDelta().x, 1080) << path;
        EXPECT_GE(g->sizeDelta().y, 1920) << path;
    }
    ASSERT_NE(revival, nullptr);
    GameObject* cd = revival->Find("card/countdown/cdImage");
    ASSERT_NE(cd, nullptr);
    // The countdown ring empties by its fill, so the image has to be set to fill around a full
    // circle.
    EXPECT_EQ(cd->GetComponent<Image>()->fillMethod, Image::FillMethod::Radial360);
    expectNoErrors();
}

TEST_F(GameContentTest, ScoreLabelAndLightningLineAreReadyToUse) {
    GameObject* label = build("UI/ScoreEffect");
    ASSERT_NE(label, nullptr);
    Text* t = label->GetComponent<Text>();
    ASSERT_NE(t, nullptr) << "the score label's root carries its text";
    EXPECT_TRUE(t->bold);
    // An outline with zero alpha would be there but could not be seen.
    EXPECT_GT(t->outlineColor.a, 0) << "readable over any ball";
    // The label flies over the board, so it must not catch taps meant for the balls below; the
    // same goes for the lightning image further down.
    EXPECT_FALSE(t->raycastTarget);

    GameObject* line = build("Prefabs/Particle/sameLighting");
    ASSERT_NE(line, nullptr);
    LightingHandle* h = line->GetComponent<LightingHandle>();
    ASSERT_NE(h, nullptr);
    // The image is used on the next lines, so the three references have to be there first.
    ASSERT_TRUE(h->point1 && h->point2 && h->image);
    EXPECT_TRUE(h->image->sprite);
    EXPECT_FALSE(h->image->raycastTarget);
    EXPECT_GT(h->maxDistanceDelta, 0);

    for (const char* path : {"Prefabs/Particle/ParticleEnd", "Prefabs/Particle/ParticleRefresh"}) {
        GameObject* fx = build(path);
        ASSERT_NE(fx, nullptr);
        // Emitters may sit anywhere below the root, and inactive ones count too, as everything
        // under the holder is inactive.
        EXPECT_FALSE(fx->GetComponentsInChildren<ParticleEmitter>(true).empty()) << path;
    }
    expectNoErrors();
}
