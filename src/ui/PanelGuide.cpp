// SPDX-License-Identifier: MIT
#include "ui/PanelGuide.h"

#include <stdexcept>

#include "game/GameManager.h"
#include "localisation/i18n.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GameUtil.h"
#include "ui/PanelTumbleGuide.h"

// Wires the how-to sheet's buttons and, whenever the sheet is enabled, writes the hit count for
// each rating badge from the game manager's tier table.
REGISTER_COMPONENT(PanelGuide);

void PanelGuide::Start() {
    Button* b = close.get();
    // The close button is required, so a template without it fails at once; the Tumble button is
    // optional.
    if (!b) throw std::runtime_error("PanelGuide needs 'close' set in its template");
    b->AddListener([] {
        GameUtil::PlayTap();
        PanelGuide::Hide();
    });
    if (Button* t = btnTumble.get())
        t->AddListener([] {
            GameUtil::PlayTap();
            PanelGuide::Hide();
            PanelTumbleGuide::Show();
        });
}

void PanelGuide::OnEnable() {
    // Which sizes earn each rating badge, from the tier table itself so the sheet cannot drift
    // from the game.
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    for (const char* badge : {"good", "great", "excellent"}) {
        // For "good" this looks up "card/good/size"; a badge without that label is skipped.
        GameObject* g = gameObject()->Find(std::string("card/") + badge + "/size");
        Text* text = g ? g->GetComponent<Text>() : nullptr;
        if (!text) continue;
        // Cleared first, so a badge with no tier shows nothing instead of old text.
        text->text.clear();
        // The first tier naming the badge wins, so the table's order decides which count appears.
        for (auto& tier : gm->mBallsEffects)
            if (tier && tier->effectUI == badge) {
                text->text = i18n::t("badge_size", std::to_string(tier->countHit));
                break;
            }
    }
}

void PanelGuide::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "close", close);
    ctx.read(j, "btnTumble", btnTumble);
}
