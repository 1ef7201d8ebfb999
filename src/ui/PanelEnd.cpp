#include "ui/PanelEnd.h"

#include <string>

#include "game/PanelGame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"

REGISTER_COMPONENT(PanelEnd);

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
    if (game) {
        if (Text* t = remainBallsCount.get()) t->text = std::to_string(game->remainBallsCount);
        if (Text* t = remainBallsScore.get()) t->text = std::to_string(game->remainBallsScore);
    }
    AudioManager::Main()->PlayNewSound("win", false, false, nullptr);
}

void PanelEnd::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "remainBallsCount", remainBallsCount);
    ctx.read(j, "remainBallsScore", remainBallsScore);
    ctx.read(j, "btnNextLevel", btnNextLevel);
}
