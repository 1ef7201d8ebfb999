// SPDX-License-Identifier: MIT
#include "ui/PanelPause.h"

#include <functional>
#include <stdexcept>

#include "game/PanelGame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "services/ButtonBinding.h"
#include "ui/GameUtil.h"
#include "ui/PanelAgain.h"
#include "ui/PanelEnd.h"
#include "ui/PanelMain.h"
#include "ui/PanelRevival.h"
#include "ui/SettingsSwitches.h"

// Wires the pause menu's buttons and decides what Escape does over a level. Start binds the
// buttons once. Restart, continue, close and main menu hide the panel before doing anything
// further, while the two switches leave it open and hand both icon buttons to SettingsSwitches.
// The icons are redrawn on every enable, because the settings panel works the same switches.
REGISTER_COMPONENT(PanelPause);

namespace {
// A panel that was never created counts as not shown, so callers can pass Instance() without a
// null test.
bool shown(Component* panel) {
    return panel && panel->gameObject()->activeInHierarchy();
}
}  // namespace

void PanelPause::OnEnable() {
    UpdateIcon();
}

void PanelPause::UpdateIcon() {
    SettingsSwitches::UpdateIcon(btnMusic.get(), btnShake.get());
}

void PanelPause::Start() {
    auto bind = [this](const Ref<Button>& field, const char* name,
                       std::function<void(PanelPause&)> fn) { BindButton(*this, field, name, fn); };
    bind(btnRestart, "btnRestart", [](PanelPause&) {
        GameUtil::PlayTap();
        PanelPause::Hide();
        PanelGame::Require().StartGame();
    });
    bind(btnContinue, "btnContinue", [](PanelPause&) {
        GameUtil::PlayTap();
        PanelPause::Hide();
    });
    bind(btnClose, "btnClose", [](PanelPause&) {
        GameUtil::PlayTap();
        PanelPause::Hide();
    });
    bind(btnMain, "btnMain", [](PanelPause&) {
        GameUtil::PlayTap();
        PanelPause::Hide();
        // The menu is shown before the level is hidden, so one of the two is up throughout.
        PanelMain::Show();
        PanelGame::Hide();
    });
    bind(btnMusic, "btnMusic",
         [](PanelPause& p) { SettingsSwitches::ToggleMusic(p.btnMusic.get(), p.btnShake.get()); });
    bind(btnShake, "btnShake", [](PanelPause& p) {
        SettingsSwitches::ToggleVibrate(p.btnMusic.get(), p.btnShake.get());
    });
}

bool PanelPause::OnEscapeKey() {
    // The open menu is tested first: it covers a level that is still active, so the checks below
    // could end in Show instead of Hide.
    if (shown(Instance())) {
        GameUtil::PlayTap();
        Hide();
        return true;
    }
    // Only over a level in play: not from the menus, not over a level's result (its buttons
    // are the way on), not over the dialog.
    if (!shown(PanelGame::Instance())) return false;
    if (shown(PanelEnd::Instance()) || shown(PanelRevival::Instance()) ||
        shown(PanelAgain::Instance()))
        return false;
    // The modal object can exist while inactive, so its presence alone does not hold Escape back.
    if (GameUtil* u = GameUtil::Instance();
        u && u->modalObject() && u->modalObject()->activeInHierarchy())
        return false;
    GameUtil::PlayTap();
    Show();
    return true;
}

void PanelPause::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "btnRestart", btnRestart);
    ctx.read(j, "btnContinue", btnContinue);
    ctx.read(j, "btnClose", btnClose);
    ctx.read(j, "btnMain", btnMain);
    ctx.read(j, "btnMusic", btnMusic);
    ctx.read(j, "btnShake", btnShake);
}
