// SPDX-License-Identifier: MIT
#pragma once
// The real game for the benchmarks, one per process: the shipped scene on the headless
// clock, past the main menu, and boards of any size laid out in memory and set up through the
// level panel's own StartGame.
#include <cmath>
#include <memory>
#include <string>

#include "app/HeadlessGame.h"
#include "game/GameManager.h"
#include "game/Levels.h"
#include "game/LevelsData.h"
#include "game/PanelGame.h"
#include "game/TumbleProgress.h"
#include "platform/core/Log.h"
#include "platform/scene/Json.h"
#include "platform/scene/Prefab.h"
#include "platform/store/Settings.h"
#include "player/PlayerData.h"

namespace bench {

// `tumble`: the menu's Tumble button instead of Play, with plenty of power-up charges.
inline HeadlessGame& Game(bool sound = false, bool tumble = false) {
    static std::unique_ptr<HeadlessGame> game = [sound, tumble] {
        Log::SetConsoleEnabled(false);
        HeadlessGame::Config cfg;
        cfg.sound = sound;
        auto g = std::make_unique<HeadlessGame>(cfg);
        if (tumble) {
            for (const auto& b : TumbleProgress::kPowerUps)
                Settings::Get().SetInt("tumbleCharge" + b + "Un", 1000);
            g->WaitFor([&] { return g->Shown("PanelMain"); }, 30);
            g->Click("Canvas/PanelsRoot/PanelMain/BtnTumble");
            g->Click("Canvas/PanelsRoot/PanelTumbleMap/card/btnPlay");
            g->WaitFor([&] { return g->Playable() && PanelGame::Instance()->BoardSettled(); }, 20);
        } else {
            g->StartFromMainMenu();
            g->WaitForPlay();
        }
        return g;
    }();
    return *game;
}

// A square grid of n balls 128 canvas units apart: side by side they touch, diagonally not.
// One colour, or two in a checkerboard (no two touching balls share a colour: no move).
inline std::shared_ptr<Prefab> GridLayout(int n, bool oneColour) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    Json children = Json::array();
    for (int i = 0; i < n; ++i) {
        int r = i / side, c = i % side;
        float x = (c - (side - 1) / 2.0f) * 128, y = ((side - 1) / 2.0f - r) * 128;
        children.push_back({{"prefab", "Prefabs/Ball"},
                            {"name", "b" + std::to_string(i)},
                            {"rect", {{"pos", {x, y}}}},
                            {"set", {{"Ball", {{"ballType", oneColour ? 0 : (r + c) % 2}}}}}});
    }
    return std::make_shared<Prefab>("Bench/grid" + std::to_string(n),
                                    Json{{"name", "grid"}, {"children", children}});
}

// Sets up a level on `layout` (a table row with fixed colours and no layout name, so the
// panel uses its default layout) and runs the intro until taps are accepted and the
// colliders have grown.
inline PanelGame* SetUpBoard(const std::shared_ptr<Prefab>& layout) {
    HeadlessGame& g = Game();
    GameManager* gm = GameManager::Instance();
    static int row = [gm] {
        auto data = std::make_shared<LevelsData>();
        data->SetLevel(999);
        data->SetTarget_Score(1000000000);
        data->SetRandom_Ball(0);
        gm->mLevels->dataArray->push_back(data);
        return gm->mLevels->count() - 1;
    }();
    PanelGame* pg = PanelGame::Instance();
    pg->mDefaultLevel = layout;
    PlayerData::I().SetCurrLevel(row);
    pg->StartGame();
    g.WaitForPlay();
    return pg;
}

}  // namespace bench
