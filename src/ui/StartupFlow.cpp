// SPDX-License-Identifier: MIT
#include "ui/StartupFlow.h"

#include "game/GameManager.h"
#include "game/PanelGame.h"
#include "platform/core/ResourceGroups.h"
#include "services/AudioManager.h"
#include "ui/GameUtil.h"
#include "ui/PanelLoading.h"
#include "ui/PanelMain.h"

void StartupFlow::Run() {
    PanelGame::Hide();
    PanelLoading::Show();
    PanelLoading::Require().StartLoading([] {
        PanelLoading::Hide();
        PanelMain::Show();
    });
    // In a browser the music comes after the menu: it starts, from its beginning, when it
    // arrives. None when the music switch is off; the switches start it later if turned on.
    GameManager::Require();
    GameUtil::WhenArrivedQuietly(ResourceGroups::kLater, [] {
        GameManager* gm = GameManager::Instance();
        if (gm && !gm->bgm)
            gm->bgm = AudioManager::Main()->PlayNewSound("bgm", true, false, nullptr);
    });
}
