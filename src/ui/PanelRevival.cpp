// SPDX-License-Identifier: MIT
#include "ui/PanelRevival.h"

#include <cmath>
#include <string>

#include "game/PanelGame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"
#include "ui/PanelAgain.h"

// Runs the countdown after a lost level. OnEnable refills it, Update drains it by the frame time,
// and at zero the panel gives way to PanelAgain, just as the skip button makes it do. The other
// button starts the level again at once.
REGISTER_COMPONENT(PanelRevival);

namespace {
// Fixed point without decimals: the nearest whole number, halves away from zero.
std::string f0(float v) {
    return std::to_string(static_cast<long>(std::lround(v)));
}
void tap() {
    AudioManager::Main()->PlayNewSound("tap", false, false, nullptr);
}
}  // namespace

void PanelRevival::Start() {
    if (Button* b = btnAds.get())
        b->AddListener([] {
            tap();
            Hide();
            if (PanelGame* game = PanelGame::Instance()) game->StartGame();
        });
    if (Button* b = btnSkip.get())
        b->AddListener([] {
            tap();
            Hide();
            PanelAgain::Show();
        });
}

void PanelRevival::OnEnable() {
    cdTime = 5;
    if (Text* t = cdText.get()) t->text = f0(cdTime);
    if (Image* i = cdImage.get()) i->fillAmount = 1;
    AudioManager::Main()->PlayNewSound("revival", false, false, nullptr);
}

void PanelRevival::Update() {
    cdTime -= world().deltaTime();
    if (cdTime <= 0) {
        Hide();
        PanelAgain::Show();
        return;
    }
    // The number is rounded, so 4.6 shows as 5, 4.4 as 4, and the last moments below half a second
    // as 0.
    if (Text* t = cdText.get()) t->text = f0(cdTime);
    // The divisor must match the start value in OnEnable for the fill to run from 1 to 0; with 2
    // seconds left it is 0.4.
    if (Image* i = cdImage.get()) i->fillAmount = cdTime / 5;
}

void PanelRevival::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "cdImage", cdImage);
    ctx.read(j, "cdText", cdText);
    ctx.read(j, "btnAds", btnAds);
    ctx.read(j, "btnSkip", btnSkip);
}
