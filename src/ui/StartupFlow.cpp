// SPDX-License-Identifier: MIT
#include "ui/StartupFlow.h"

#include "game/GameManager.h"
#include "game/PanelGame.h"
#include "services/AudioManager.h"
#include "ui/PanelLoading.h"
#include "ui/PanelMain.h"

void StartupFlow::Run() {
    PanelGame::Hide();
    PanelLoading::Show();
    PanelLoading::Require().StartLoading([] {
        PanelLoading::Hide();
        PanelMain::Show();
    });
    // None when the music switch is off; the switches start it later if turned on.
    GameManager::Require().bgm = AudioManager::Main()->PlayNewSound("bgm", true, false, nullptr);
}
