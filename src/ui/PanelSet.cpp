// SPDX-License-Identifier: MIT
#include "ui/PanelSet.h"

#include <functional>
#include <stdexcept>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ResourceGroups.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "services/ButtonBinding.h"
#include "ui/GameSettings.h"
#include "ui/GameUtil.h"
#include "ui/PanelGuide.h"
#include "ui/SettingsSwitches.h"

// Wires the settings panel's buttons in Start and refreshes the switch icons on every enable. The
// close, document and how-to handlers play the tap sound themselves, while the music and vibration
// handlers only pass both icon buttons to SettingsSwitches.
REGISTER_COMPONENT(PanelSet);

void PanelSet::OnEnable() {
    UpdateIcon();
}

void PanelSet::UpdateIcon() {
    // The pause menu works the same switches, so icons drawn at an earlier opening may be out of
    // date by now.
    SettingsSwitches::UpdateIcon(btnMusic.get(), btnShake.get());
}

void PanelSet::Start() {
    // The handler is given the panel as an argument, so the lambdas below need no capture of this.
    auto bind = [this](const Ref<Button>& field, const char* name,
                       std::function<void(PanelSet&)> fn) { BindButton(*this, field, name, fn); };
    bind(btnClose, "btnClose", [](PanelSet&) {
        GameUtil::PlayTap();
        PanelSet::Hide();
    });
    // Both documents live at one address; the panel stays open behind the browser.
    bind(btnPrivacy, "btnPrivacy", [](PanelSet&) {
        GameUtil::PlayTap();
        GameSettings::OpenPrivacy();
    });
    bind(btnTerms, "btnTerms", [](PanelSet&) {
        GameUtil::PlayTap();
        GameSettings::OpenPrivacy();
    });
    // How to play, again, whenever the player wants it; it opens over the settings.
    if (Button* how = btnHowTo.get())
        how->AddListener([] {
            GameUtil::PlayTap();
            // The guide is opened from a callback tied to the kLater resource group, not directly,
            // so code added after this call must not count on it being shown.
            GameUtil::WhenArrived(ResourceGroups::kLater, [] { PanelGuide::Show(); });
        });
    bind(btnMusic, "btnMusic",
         [](PanelSet& p) { SettingsSwitches::ToggleMusic(p.btnMusic.get(), p.btnShake.get()); });
    bind(btnShake, "btnShake",
         [](PanelSet& p) { SettingsSwitches::ToggleVibrate(p.btnMusic.get(), p.btnShake.get()); });
}

void PanelSet::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "btnClose", btnClose);
    ctx.read(j, "btnPrivacy", btnPrivacy);
    ctx.read(j, "btnTerms", btnTerms);
    ctx.read(j, "btnMusic", btnMusic);
    ctx.read(j, "btnShake", btnShake);
    ctx.read(j, "btnHowTo", btnHowTo);
}
