// SPDX-License-Identifier: MIT
#include "ui/PanelAgain.h"

#include <string>

#include "game/PanelGame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/scene/LoadContext.h"
#include "platform/store/SettingsBatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerData.h"
#include "player/RunRecords.h"
#include "services/AudioManager.h"

REGISTER_COMPONENT(PanelAgain);

void PanelAgain::Start() {
    auto onClick = [] {
        AudioManager::Main()->PlayNewSound("tap", false, false, nullptr);
        ResetGame();
    };
    if (Button* b = restart.get()) b->AddListener(onClick);
    if (Button* b = close.get()) b->AddListener(onClick);
}

void PanelAgain::OnEnable() {
    PanelGame* game = PanelGame::Instance();
    if (game && game->curLvData)
        if (Text* t = targetScore.get()) t->text = std::to_string(game->curLvData->Target_Score());
    shownScore_ = game ? game->RunningScore() : PlayerData::I().ScoreTemp();
    if (Text* t = curScore.get()) t->text = std::to_string(shownScore_);
    AudioManager::Main()->PlayNewSound("fail2", false, false, nullptr);
}

void PanelAgain::ResetGame() {
    // The run's record and the fresh start are one change.
    SettingsBatch batch;
    if (PanelGame* game = PanelGame::Instance()) {
        // Starting over ends the run: its record is the level it failed and the score this
        // card showed.
        PanelAgain* card = Instance();
        if (!game->tumble() && game->curLvData)
            RunRecords::EndRun(game->curLvData->Level(),
                               card ? card->shownScore() : game->RunningScore());
        game->StartOver();
    } else {
        PlayerData::I().SetProgress(0, 0);
    }
    Hide();
    PanelGame::Show();
    if (PanelGame* game = PanelGame::Instance()) game->StartGame();
}

void PanelAgain::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "targetScore", targetScore);
    ctx.read(j, "curScore", curScore);
    ctx.read(j, "restart", restart);
    ctx.read(j, "close", close);
}
