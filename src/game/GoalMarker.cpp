// SPDX-License-Identifier: MIT
#include "game/GoalMarker.h"

#include <cmath>

#include "game/PanelGame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"

// Polls the panel's running score each frame and starts a timed flash when it crosses the level's
// target. Update compares the score with the previous frame's, then animates the label colour and
// the object's scale from the time left. The look saved in Awake is what settle puts back.
REGISTER_COMPONENT(GoalMarker);

void GoalMarker::Awake() {
    if (Text* t = label.get()) restColor_ = t->color;
    restScale_ = gameObject()->localScale();
}

void GoalMarker::Update() {
    PanelGame* game = PanelGame::Instance();
    const LevelsData* level = game ? game->curLvData.get() : nullptr;
    int now = game ? game->RunningScore() : 0;
    // With a target of 1000, going from 950 to 1010 flashes, and 1010 to 1100 does not. On a
    // level's first frame level_ still differs, so the old level's score cannot trigger it.
    if (level && level == level_ && last_ < level->Target_Score() && now >= level->Target_Score())
        flash();
    level_ = level;
    last_ = now;

    if (flashLeft_ <= 0) return;
    flashLeft_ = std::max(0.0f, flashLeft_ - world().deltaTime());
    if (flashLeft_ == 0) {
        settle();
        return;
    }
    float t = 1 - flashLeft_ / kFlashSeconds;
    // t runs from 0 to 1, so t * 6 gives three blinks, each 0.2 s lit and 0.2 s at rest.
    bool lit = std::fmod(t * kBlinks * 2, 2.0f) < 1.0f;
    if (Text* l = label.get()) l->color = lit ? flashColor : restColor_;
    // One swell over the whole flash.
    float s = 1 + 0.25f * std::sin(t * 3.14159265f);
    // Scaled from the saved rest size, not the current one, so the swell cannot build up over
    // frames. It peaks at 1.25 halfway.
    gameObject()->setLocalScale({restScale_.x * s, restScale_.y * s, restScale_.z});
}

void GoalMarker::flash() {
    flashLeft_ = kFlashSeconds;
    if (AudioManager* a = AudioManager::Main()) a->PlayNewSound("goal", false, false, nullptr);
}

void GoalMarker::settle() {
    flashLeft_ = 0;
    if (Text* l = label.get()) l->color = restColor_;
    gameObject()->setLocalScale(restScale_);
}

void GoalMarker::OnDisable() {
    // Stopping in mid-flash would otherwise leave the label gold and enlarged.
    settle();
}

void GoalMarker::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "label", label);
    ctx.read(j, "flashColor", flashColor);
}
