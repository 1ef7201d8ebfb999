// SPDX-License-Identifier: MIT
#include "ui/PanelNewLevel.h"

#include <string>

#include "game/GameManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Text.h"

// Fills the two labels of the level intro and holds GameManager's canPlay at false from Start
// until the object is destroyed.
REGISTER_COMPONENT(PanelNewLevel);

void PanelNewLevel::Show(int32_t level, int32_t score) {
    Show();
    PanelNewLevel* p = Instance();
    if (Text* t = p->curLevel.get()) t->text = std::to_string(level);
    if (Text* t = p->goalScore.get()) t->text = std::to_string(score);
}

void PanelNewLevel::Start() {
    if (GameManager* gm = GameManager::Instance()) gm->canPlay = false;
    // The delayed destroy leads to OnDestroy, the one place here that sets canPlay back to true,
    // so without it the board would stay blocked.
    world().Destroy(gameObject(), 1.5f);
}

void PanelNewLevel::OnDestroy() {
    if (GameManager* gm = GameManager::Instance()) gm->canPlay = true;
}

void PanelNewLevel::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "curLevel", curLevel);
    ctx.read(j, "goalScore", goalScore);
}
