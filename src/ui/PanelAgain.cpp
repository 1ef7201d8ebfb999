// SPDX-License-Identifier: MIT
#include "ui/PanelAgain.h"

#include <string>

#include "game/PanelGame.h"
#include "localisation/localize.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/scene/LoadContext.h"
#include "platform/store/SettingsBatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerData.h"
#include "player/RunRecords.h"
#include "services/AudioManager.h"
#include "ui/PanelMain.h"
#include "ui/PanelTumbleMap.h"

// Runs the card of a lost level in two forms, chosen by whether the game is in Tumble. Start wires
// the buttons; OnEnable then sets up the card at each showing: which buttons and notes appear, the
// title, the goal and the score. The buttons lead to ResetGame, Retry or OpenMap, which hide the
// card and move on to the next panel. The score is caught in OnEnable and read back by ResetGame,
// so the record agrees with what the player saw.
REGISTER_COMPONENT(PanelAgain);

namespace {
void tap() {
    AudioManager::Main()->PlayNewSound("tap", false, false, nullptr);
}
// With no game panel the answer is false, so the card falls back to its classic form.
bool tumble() {
    PanelGame* game = PanelGame::Instance();
    return game && game->tumble();
}
}  // namespace

void PanelAgain::Start() {
    if (Button* b = restart.get())
        b->AddListener([] {
            tap();
            ResetGame();
        });
    // The mode is looked up at the tap, not captured here, so one listener serves both games.
    if (Button* b = close.get())
        b->AddListener([] {
            tap();
            if (tumble())
                OpenMap();
            else
                ResetGame();
        });
    if (Button* b = btnRetry.get())
        b->AddListener([] {
            tap();
            Retry();
        });
    if (Button* b = btnMap.get())
        b->AddListener([] {
            tap();
            OpenMap();
        });
}

void PanelAgain::OnEnable() {
    bool t = tumble();
    // The classic and Tumble pieces are exact opposites, and both sets are written each time
    // because the card may last have been shown in the other mode.
    if (Button* b = restart.get()) b->gameObject()->SetActive(!t);
    if (GameObject* g = startOverNote.get()) g->SetActive(!t);
    for (Button* b : {btnRetry.get(), btnMap.get()})
        if (b) b->gameObject()->SetActive(t);
    if (GameObject* g = retryNote.get()) g->SetActive(t);
    if (localize* l = title.get()) {
        l->key = t ? "tumble_failed" : "game_over";
        l->doLocalize();
    }
    PanelGame* game = PanelGame::Instance();
    if (game && game->curLvData)
        if (Text* t = targetScore.get()) t->text = std::to_string(game->curLvData->Target_Score());
    // Without a game panel the stored score stands in. The number is kept as well as the text, for
    // ResetGame to record.
    shownScore_ = game ? game->RunningScore() : PlayerData::I().ScoreTemp();
    if (Text* t = curScore.get()) t->text = std::to_string(shownScore_);
    AudioManager::Main()->PlayNewSound("fail2", false, false, nullptr);
}

// The batch lives to the end of the function, so what StartGame stores falls inside it too.
void PanelAgain::ResetGame() {
    // The run's record and the fresh start are one change.
    SettingsBatch batch;
    if (PanelGame* game = PanelGame::Instance()) {
        // Starting over ends the run: its record is the level it failed and the score this
        // card showed.
        PanelAgain* card = Instance();
        // Has to come before StartOver, while the game still holds the failed level and its score.
        // A Tumble loss records no run here.
        if (!game->tumble() && game->curLvData)
            RunRecords::EndRun(game->curLvData->Level(),
                               card ? card->shownScore() : game->RunningScore());
        game->StartOver();
    } else {
        PlayerData::I().SetProgress(0, 0);
    }
    Hide();
    PanelGame::Show();
    // Looked up again after Show, since the branch above may have found no game panel.
    if (PanelGame* game = PanelGame::Instance()) game->StartGame();
}

void PanelAgain::Retry() {
    // The same level, dealt anew, from the charges in the bank.
    Hide();
    PanelGame::Show();
    // Level, mode and records are left alone, so StartGame deals the level the game is already on.
    if (PanelGame* game = PanelGame::Instance()) game->StartGame();
}

void PanelAgain::OpenMap() {
    Hide();
    PanelGame::Hide();
    // The menu goes up along with the map, the same pair as when the map is opened from the menu.
    PanelMain::Show();
    PanelTumbleMap::Show();
}

void PanelAgain::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "targetScore", targetScore);
    ctx.read(j, "curScore", curScore);
    ctx.read(j, "restart", restart);
    ctx.read(j, "close", close);
    ctx.read(j, "btnRetry", btnRetry);
    ctx.read(j, "btnMap", btnMap);
    ctx.read(j, "startOverNote", startOverNote);
    ctx.read(j, "retryNote", retryNote);
    ctx.read(j, "title", title);
}
