// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/PanelGame.h"
#include "game/QuietGameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/device/Haptics.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputState.h"
#include "platform/ui/Text.h"
#include "player/PlayerData.h"
#include "services/AudioManager.h"
#include "services/SimplePool.h"
#include "support/TestWav.h"
#include "support/WorldFixture.h"
#include "ui/GameUtil.h"
#include "ui/PanelNewLevel.h"

// A small puzzle scene on the headless clock: a canvas with its panel root and effect parents,
// a main camera with the sound registry, the UI utility, and a game configuration with five
// looks, four erase tiers and a level table. Templates, layouts and sounds are written into a
// temporary assets folder, so the tests pin the rules, not the shipped content.
//
// Layout pictures are rows of B G P R Y (the five colours) and '.' (no ball), 128 canvas
// units apart, centred on the level root.
class PuzzleFixture : public WorldFixture {
  protected:
    static constexpr float kSpacing = 128;
    GameObject* canvas = nullptr;
    GameManager* gm = nullptr;
    AudioManager* audio = nullptr;

    void SetUp() override;
    void TearDown() override;

    static std::shared_ptr<BallsEffect> tier(const std::string& name, int countHit,
                                             const std::string& clip, const std::string& effectClip,
                                             const std::string& badge);
    void writeSounds();
    void writeTemplates();

    // Writes "Prefabs/UI/level/<name>" from a picture.
    void layout(const std::string& name, const std::vector<std::string>& rows);
    static int colourOf(char ch);

    // Appends a level row; random 1 deals colours by the rates.
    void row(int level, int target, int random, const std::string& prefab,
             std::vector<int> rates = {0, 0, 0, 0, 0});

    PanelGame* game() { return PanelGame::Instance(); }

    // Shows the level panel and sets the stored level up, without waiting.
    void setUpLevel() {
        PanelGame::Show();
        game()->StartGame();
    }
    // Sets the level up and waits out the intro (the colliders have grown by then).
    void playLevel() {
        setUpLevel();
        seconds(1.5);
        step();
        ASSERT_TRUE(gm->canPlay) << "the intro is over";
    }

    Ball* ball(size_t i) { return game()->mLeftBalls.at(i).get(); }
    // The ball whose object is named b<row>_<col>, remaining or not.
    Ball* at(int r, int c) {
        GameObject* root = game()->ballsRoot();
        GameObject* g =
            root ? root->Find("b" + std::to_string(r) + "_" + std::to_string(c)) : nullptr;
        return g ? g->GetComponent<Ball>() : nullptr;
    }
    static Vec2 screenOf(const GameObject* g) {
        return g->position().xy() * (1.0f / Canvas::kWorldPerUnit);
    }

    void press(Vec2 p) {
        world().input().Queue({PointerEvent::Kind::Down, p});
        step();
    }
    void release(Vec2 p) {
        world().input().Queue({PointerEvent::Kind::Up, p});
        step();
    }
    // A press and a release one frame apart through the event system, as a player's tap.
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    void tap(const Ball* b) { tap(screenOf(b->gameObject())); }
    void click(const Ref<Button>& b) { tap(screenOf(b->gameObject())); }

    std::vector<std::string> sounds() { return AudioSystem::TakeStartedNames(); }
    static int countOf(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }
    std::vector<int64_t> vibrations() { return Haptics::TakeRecorded(); }

    // Live score labels ("+n") under the canvas.
    std::vector<GameObject*> labels() {
        std::vector<GameObject*> out;
        for (GameObject* g : canvas->children())
            if (g->name() == "ScoreEffect" && !g->destroyed()) out.push_back(g);
        return out;
    }
    static std::string textOf(GameObject* g) { return g->GetComponent<Text>()->text; }
    std::vector<std::string> labelTexts() {
        std::vector<std::string> out;
        for (GameObject* g : labels()) out.push_back(textOf(g));
        return out;
    }
    // Active pooled effects (erase effects and explosions).
    std::vector<GameObject*> activeEffects(const std::string& parent) {
        std::vector<GameObject*> out;
        for (GameObject* g : canvas->Find(parent)->children())
            if (g->activeSelf()) out.push_back(g);
        return out;
    }
    int colourCount(BallType t) {
        int n = 0;
        for (auto& r : game()->mLeftBalls) n += r->ballType == t;
        return n;
    }
    void expectNoErrors() {
        for (auto& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    }
};
