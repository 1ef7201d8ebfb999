// SPDX-License-Identifier: MIT
#include "ui/PanelEnd.h"

#include <algorithm>
#include <string>

#include "game/PanelGame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"

// Fills in the card of a won level and plays its stars. OnEnable reads the scores from the game,
// works out the star count, and puts the clock and the star images back to their starting state.
// Update then runs on that clock, lighting each earned star in turn, until the next-level button
// hides the card and starts the game again.
REGISTER_COMPONENT(PanelEnd);

namespace {
const Color kLit{1.0f, 0.82f, 0.25f, 1};
const Color kUnlit{0.23f, 0.26f, 0.45f, 1};
// With the first star at 0.3 s the others follow at 0.55 and 0.8 s; a pop lasts 0.2 s, so each
// ends before the next begins.
constexpr float kStarStep = 0.25f;  // seconds between two lit stars
}  // namespace

void PanelEnd::Start() {
    if (Button* b = btnNextLevel.get())
        b->AddListener([] {
            AudioManager::Main()->PlayNewSound("tap", false, false, nullptr);
            Hide();
            if (PanelGame* game = PanelGame::Instance()) game->StartGame();
        });
}

void PanelEnd::OnEnable() {
    PanelGame* game = PanelGame::Instance();
    // Zeroed first, so with no game panel no star lights up.
    stars_ = 0;
    if (game) {
        // Shown once the win is stored: the banked score is the new total, and the bonus is
        // part of it. The level's own points are the rest, so before + points + bonus = total.
        int32_t start = game->levelStartScore();
        int32_t total = game->BankedScore();
        int32_t gained = total - start;
        // Start 1000, total 1800 and a balls score of 300 give gained 800, bonus 300 and a level
        // row of 500. The bonus is capped at the gain so that row cannot go negative through it,
        // and the inner max keeps clamp's upper bound from falling below its lower one.
        int32_t bonus = std::clamp(game->remainBallsScore, 0, std::max(gained, 0));
        // The target counts the running total, so the level itself needed only the difference:
        // target 1500 from a start of 1000 is 500.
        int32_t needed = game->curLvData ? game->curLvData->Target_Score() - start : 0;
        stars_ = StarsFor(gained, needed);
        if (Text* t = startScore.get()) t->text = std::to_string(start);
        if (Text* t = levelScore.get()) t->text = std::to_string(gained - bonus);
        if (Text* t = remainBallsCount.get()) t->text = std::to_string(game->remainBallsCount);
        if (Text* t = remainBallsScore.get()) t->text = std::to_string(bonus);
        if (Text* t = totalScore.get()) t->text = std::to_string(total);
    }
    shownFor_ = 0;
    // The card is reused, so stars lit or caught mid-pop at the last showing must be reset.
    for (auto& s : stars)
        if (Image* img = s.get()) {
            img->color = kUnlit;
            img->gameObject()->setLocalScale({1, 1, 1});
        }
    AudioManager::Main()->PlayNewSound("win", false, false, nullptr);
}

void PanelEnd::Update() {
    float before = shownFor_;
    shownFor_ += world().deltaTime();
    for (int i = 0; i < stars_ && i < static_cast<int>(stars.size()); ++i) {
        Image* img = stars[static_cast<size_t>(i)].get();
        if (!img) continue;
        float at = 0.3f + kStarStep * i;
        if (shownFor_ < at) continue;
        // True only in the frame whose time step crosses the star's moment, so the colour is set
        // once; a long frame may light several stars.
        if (before < at) img->color = kLit;
        // A pop: up to 1.3 and back to rest over a fifth of a second.
        float t = std::min(1.0f, (shownFor_ - at) / 0.2f);
        // Rises and falls in a straight line: t of 0.25 gives 1.15, 0.5 gives 1.3 and 1 gives 1.
        // Since t stops at 1, the star then stays at rest size.
        float s = 1 + 0.3f * (t < 0.5f ? t * 2 : (1 - t) * 2);
        img->gameObject()->setLocalScale({s, s, 1});
    }
}

void PanelEnd::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "startScore", startScore);
    ctx.read(j, "levelScore", levelScore);
    ctx.read(j, "remainBallsCount", remainBallsCount);
    ctx.read(j, "remainBallsScore", remainBallsScore);
    ctx.read(j, "totalScore", totalScore);
    ctx.read(j, "star1", stars[0]);
    ctx.read(j, "star2", stars[1]);
    ctx.read(j, "star3", stars[2]);
    ctx.read(j, "btnNextLevel", btnNextLevel);
}
