// SPDX-License-Identifier: MIT
#include "ui/SettingsSwitches.h"

#include <stdexcept>
#include <string>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/ResourceGroups.h"
#include "platform/ui/Button.h"
#include "player/PlayerData.h"
#include "services/AudioManager.h"
#include "services/Sound.h"
#include "services/VibrateTool.h"
#include "ui/GameUtil.h"

namespace {
// Flips the music and vibration settings in the player record and brings the icons, and for music
// the sound handle, in line with it. Both toggles write the record first and then call UpdateIcon,
// which reads it back, so the icons show what is stored. Either toggle refreshes both switches and
// therefore needs both buttons: a null one throws here, with `field` naming it in the message.
void setIcon(Button* btn, const char* field, bool on) {
    if (!btn) throw std::runtime_error(std::string("switch button '") + field + "' is not set");
    GameObject* g = btn->gameObject();
    GameObject* onIcon = g->Find("on");
    if (!onIcon) throw std::runtime_error("switch '" + g->path() + "' has no child 'on'");
    onIcon->SetActive(on);
    GameObject* offIcon = g->Find("off");
    if (!offIcon) throw std::runtime_error("switch '" + g->path() + "' has no child 'off'");
    offIcon->SetActive(!on);
}
}  // namespace

void SettingsSwitches::UpdateIcon(Button* btnMusic, Button* btnShake) {
    setIcon(btnMusic, "btnMusic", PlayerData::I().MusicOn() != 0);
    setIcon(btnShake, "btnShake", PlayerData::I().VibrateOn() != 0);
}

void SettingsSwitches::ToggleMusic(Button* btnMusic, Button* btnShake) {
    GameUtil::PlayTap();
    PlayerData& pd = PlayerData::I();
    // Zero is off and any other value counts as on, so a stored 1 becomes 0 and a 0 becomes 1.
    pd.SetMusicOn(pd.MusicOn() == 0 ? 1 : 0);
    UpdateIcon(btnMusic, btnShake);
    bool on = pd.MusicOn() != 0;
    GameManager* gm = GameManager::Instance();
    // The record and the icons have already changed by now; without a game manager only the sound
    // is left alone.
    if (!gm) return;
    // An existing handle is reused, so switching off and on again drives the same sound and does
    // not start a second one over it.
    if (gm->bgm) {
        gm->bgm->SetPlaying(on);
        return;
    }
    // No handle yet: the game started with the music off, so the start-up request gave none;
    // or, in a browser, the music has not arrived: it starts when it does, if still on then.
    if (on && ResourceGroups::Arrived(ResourceGroups::kLater))
        gm->bgm = AudioManager::Main()->PlayNewSound("bgm", true, false, nullptr);
}

void SettingsSwitches::ToggleVibrate(Button* btnMusic, Button* btnShake) {
    GameUtil::PlayTap();
    PlayerData& pd = PlayerData::I();
    pd.SetVibrateOn(pd.VibrateOn() == 0 ? 1 : 0);
    UpdateIcon(btnMusic, btnShake);
    VibrateTool::Vibrate(25);
}
