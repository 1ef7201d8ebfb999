// SPDX-License-Identifier: MIT
#include "ui/PanelMain.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "game/PanelGame.h"
#include "game/TumbleProgress.h"
#include "localisation/i18n.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/ResourceGroups.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerData.h"
#include "ui/GameUtil.h"
#include "ui/PanelRecords.h"
#include "ui/PanelSet.h"
#include "ui/PanelTumbleMap.h"

REGISTER_COMPONENT(PanelMain);

void PanelMain::Start() {
    Button* start = BtnStart.get();
    Button* set = BtnSet.get();
    if (!start || !set)
        throw std::runtime_error("PanelMain needs BtnStart and BtnSet set in its template");
    // Before the first-run spotlight finds where Start is.
    if (!Device::IsDesktop()) closeQuitGap();
    if (PlayerData::I().Guide() == 0) {
        GameUtil::Require().ShowGuideMask(start->gameObject(), "start", 0);
        PlayerData::I().SetGuide(1);
    }
    Ref<PanelMain> me(this);
    start->AddListener([me] {
        if (PanelMain* p = me.get()) p->OnClickStart();
    });
    set->AddListener([me] {
        if (PanelMain* p = me.get()) p->OnClickSet();
    });
    if (Button* tumble = BtnTumble.get())
        tumble->AddListener([me] {
            if (PanelMain* p = me.get()) p->OnClickTumble();
        });
    if (Button* quit = BtnQuit.get()) {
        quit->gameObject()->SetActive(Device::IsDesktop());
        quit->AddListener([me] {
            if (PanelMain* p = me.get()) p->OnClickQuit();
        });
    }
    if (Button* records = BtnRecords.get())
        records->AddListener([] {
            GameUtil::PlayTap();
            GameUtil::WhenArrived(ResourceGroups::kLater, [] { PanelRecords::Show(); });
        });
}

void PanelMain::closeQuitGap() {
    // The buttons move down by half the room Quit took, so the group keeps the centre line of
    // the desktop's menu instead of leaving an empty row under it.
    GameObject* quit = BtnQuit ? BtnQuit->gameObject() : nullptr;
    if (!quit) return;
    Vec3 c[4];
    quit->GetWorldCorners(c);
    float quitBottom = c[0].y;
    std::vector<GameObject*> rows;
    float bottom = quitBottom;
    bool any = false;
    for (const Ref<Button>* r : {&BtnStart, &BtnTumble, &BtnSet, &BtnRecords})
        if (Button* b = r->get()) {
            b->gameObject()->GetWorldCorners(c);
            bottom = any ? std::min(bottom, c[0].y) : c[0].y;
            any = true;
            rows.push_back(b->gameObject());
        }
    if (!any || bottom <= quitBottom) return;
    float dy = (quitBottom - bottom) * 0.5f;
    for (GameObject* g : rows) g->setPosition(g->position() + Vec3{0, dy, 0});
}

void PanelMain::OnEnable() {
    showLevels();
}

void PanelMain::Update() {
    if (i18n::getLanguage() != levelsLang_) showLevels();
}

void PanelMain::showLevels() {
    levelsLang_ = i18n::getLanguage();
    // Levels are numbered from 1; the stores keep the index. The last index shows the number
    // the level panel shows for it, never one wrapped past the largest.
    if (Text* t = startLevel.get())
        t->text = i18n::t("level_n",
                          std::to_string(mathf::SaturatingAdd(PlayerData::I().CurrLevel(), 1)));
    if (Text* t = tumbleLevel.get()) {
        TumbleProgress progress;
        progress.Load();
        t->text = i18n::t("level_n", std::to_string(mathf::SaturatingAdd(progress.level(), 1)));
    }
}

void PanelMain::OnClickStart() {
    begin(false);
}

void PanelMain::OnClickTumble() {
    // The level map: the open level is one tap (or Return) away, any won one can be replayed.
    GameUtil::PlayTap();
    if (GameUtil* util = GameUtil::Instance()) util->HideGuideMask();
    GameUtil::WhenArrived(ResourceGroups::kLater, [] { PanelTumbleMap::Show(); });
}

void PanelMain::begin(bool tumble) {
    GameUtil::PlayTap();
    // Also re-enables play input, whether or not a spotlight was up.
    if (GameUtil* util = GameUtil::Instance()) util->HideGuideMask();
    // The level panel, its sounds and its cards come after the menu in a browser.
    GameUtil::WhenArrived(ResourceGroups::kLater, [tumble] { play(tumble); });
}

void PanelMain::play(bool tumble) {
    PanelMain::Hide();
    PanelGame::Show();
    PanelGame::Require().SetTumble(tumble);
    PanelGame::Require().StartGame();
}

void PanelMain::OnClickSet() {
    GameUtil::PlayTap();
    PanelSet::Show();
}

void PanelMain::OnClickQuit() {
    GameUtil::PlayTap();
    AskToQuit();
}

void PanelMain::AskToQuit() {
    GameUtil* u = GameUtil::Instance();
    if (!u || !Device::IsDesktop()) return;
    // Progress is already stored: every change is written when it happens.
    u->ShowModal(
        i18n::t("quit_ask"), [] { World::Get().RequestQuit(); }, true);
}

void PanelMain::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "BtnSet", BtnSet);
    ctx.read(j, "BtnStart", BtnStart);
    ctx.read(j, "BtnTumble", BtnTumble);
    ctx.read(j, "BtnRecords", BtnRecords);
    ctx.read(j, "startLevel", startLevel);
    ctx.read(j, "tumbleLevel", tumbleLevel);
    ctx.read(j, "BtnQuit", BtnQuit);
}
