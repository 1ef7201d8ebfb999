// SPDX-License-Identifier: MIT
#pragma once
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/PanelGame.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/TemplateLoader.h"
#include "platform/ui/Button.h"
#include "player/PlayerData.h"
#include "ui/PanelEnd.h"
#include "ui/PanelRevival.h"

// A simple player on the real game: the shipped scene, templates, layouts and level table, on
// the headless clock. It taps the largest cluster on the board (through the ball's button, as
// a finger would) until no cluster of two is left, and reads what the level made of it. No
// power-ups. Without gravity the clusters never merge, so this is also the score of any order
// of taps that clears every cluster.
class GreedyPlayer {
  public:
    struct Result {
        int score = 0;  // running score minus the banked score when the level was decided
        bool won = false;
        int taps = 0;
        int left = 0;  // balls left for the end sweep
    };

    // Loads the shipped main scene into `world`, with the game configuration of `quietType`
    // (a GameManager without the start-up flow) in place of the real one.
    static void LoadMainScene(World& world, const std::string& quietType) {
        auto text = Resources::LoadText("Scenes/Main");
        if (!text)
            throw std::runtime_error("Scenes/Main not found under " + Resources::Root().string());
        Json scene = Json::parse(*text);
        for (auto& obj : scene["objects"])
            if (obj.contains("components"))
                for (auto& c : obj["components"])
                    if (c.value("type", "") == "GameManager") c["type"] = quietType;
        TemplateLoader(world).LoadScene("Scenes/Main", scene);
    }

    explicit GreedyPlayer(World& world) : world_(world) {
        auto& pd = PlayerData::I();
        pd.SetGuide(2);  // no how-to-play sheet
        pd.SetMusicOn(0);
        pd.SetVibrateOn(0);
    }

    // Plays level index `level` with `banked` points banked, from a deal of `seed`.
    Result Play(int level, int banked, uint64_t seed) {
        auto& pd = PlayerData::I();
        pd.SetCurrLevel(level);
        pd.SetScore(banked);
        Random::Seed(seed);
        PanelEnd::Hide();
        PanelRevival::Hide();
        PanelGame::Show();
        PanelGame* game = PanelGame::Instance();
        game->StartGame();
        world_.StepFrames(91);  // the level intro
        Result r;
        for (;;) {
            Ball* best = nullptr;
            size_t bestSize = 1;
            std::unordered_set<const Ball*> seen;
            for (auto& ref : game->mLeftBalls) {
                Ball* b = ref.get();
                if (!b || seen.count(b)) continue;
                std::vector<Ball*> cluster;
                b->getHitBalls(*b->gameObject(), cluster);
                seen.insert(cluster.begin(), cluster.end());
                if (cluster.size() > bestSize) best = b, bestSize = cluster.size();
            }
            if (!best) break;
            best->gameObject()->GetComponent<Button>()->Invoke();
            ++r.taps;
            world_.StepFrames(1);
        }
        r.left = static_cast<int>(game->mLeftBalls.size());
        // The player waits for the board check, due 2.15 s after the last pop.
        for (int f = 0; f < 60 * 15 && !decided(); ++f) world_.StepFrames(1);
        if (!decided())
            throw std::runtime_error("level " + std::to_string(level + 1) + " never ended");
        r.won = PanelEnd::Instance() && PanelEnd::Instance()->gameObject()->activeInHierarchy();
        r.score = pd.ScoreTemp() - banked;
        return r;
    }

  private:
    static bool decided() {
        auto shown = [](Component* c) { return c && c->gameObject()->activeInHierarchy(); };
        return shown(PanelEnd::Instance()) || shown(PanelRevival::Instance());
    }
    World& world_;
};
