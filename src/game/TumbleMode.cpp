// SPDX-License-Identifier: MIT
#include "game/TumbleMode.h"

#include <stdexcept>

#include "game/GameManager.h"
#include "game/PanelGame.h"
#include "game/TumbleJar.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"

REGISTER_COMPONENT(TumbleMode);

namespace {
void play(const std::string& name) {
    if (AudioManager* a = AudioManager::Main()) a->PlayNewSound(name, false, false, nullptr);
}
const Color kEmpty{0.55f, 0.58f, 0.68f, 0.55f};
}  // namespace

void TumbleMode::Awake() {
    progress_.Load();
    if (mLevels) mLevels->OnEnable();
}

void TumbleMode::SetActive(bool on) {
    active_ = on;
    if (on) progress_.Load();
    RefreshButtons();
}

std::shared_ptr<LevelsData> TumbleMode::GetLevel(int level) {
    return GameManager::LevelFrom(mLevels.get(), mRepeatLevel, level);
}

GameObject* TumbleMode::MakeBoard(GameObject* root, const LevelsData& level) {
    if (!jarPrefab) throw std::runtime_error("TumbleMode has no jarPrefab");
    GameObject* obj = world().Instantiate(*jarPrefab, root);
    TumbleJar* jar = obj->GetComponent<TumbleJar>();
    if (!jar) throw std::runtime_error("TumbleMode's jarPrefab has no TumbleJar");
    jarObject_ = Ref<GameObject>(obj);
    // The deal: each colour's share of the nominal count, in random order.
    std::vector<BallType> colours;
    for (int c = 0; c < kBallTypeCount; ++c)
        for (int i = PanelGame::getLevelBallCount(level, c); i > 0; --i)
            colours.push_back(static_cast<BallType>(c));
    std::vector<BallType> order;
    while (!colours.empty()) {
        int k = Random::Range(0, static_cast<int>(colours.size()));
        order.push_back(colours[static_cast<size_t>(k)]);
        colours.erase(colours.begin() + k);
    }
    jar->Deal(std::move(order));
    return obj;
}

TumbleJar* TumbleMode::jar() const {
    GameObject* g = jarObject_.get();
    return g ? g->GetComponent<TumbleJar>() : nullptr;
}

bool TumbleMode::Settled() const {
    TumbleJar* j = jar();
    return !j || j->Settled();
}

bool TumbleMode::TakeCharge(const std::string& button) {
    int i = TumbleProgress::PowerUpIndex(button);
    if (i < 0 || !progress_.TakeCharge(i)) {
        play("refuse");
        return false;
    }
    RefreshButtons();
    return true;
}

void TumbleMode::ReturnCharge(const std::string& button) {
    int i = TumbleProgress::PowerUpIndex(button);
    if (i < 0) return;
    progress_.ReturnCharge(i);
    RefreshButtons();
}

void TumbleMode::OnPopped(const BallsEffect& tier) {
    int earned = 0;
    if (!greatBadge.empty() && tier.effectUI == greatBadge) earned = 1;
    if (!excellentBadge.empty() && tier.effectUI == excellentBadge) earned = 2;
    if (earned == 0) return;
    progress_.Earn(earned);
    RefreshButtons();
}

void TumbleMode::makeBadges() {
    PanelGame* panel = gameObject()->GetComponent<PanelGame>();
    if (!panel) return;
    const Ref<Button>* buttons[] = {&panel->mBtnBomb, &panel->mBtnFresh, &panel->mBtnSame,
                                    &panel->mBtnAll};
    auto disc = Resources::LoadSprite("Sprites/gen/btn_round");
    for (int i = 0; i < TumbleProgress::kPowerUpCount; ++i) {
        Badge& b = badges_[i];
        if (b.badge) continue;
        b.button = *buttons[i];
        Button* btn = b.button.get();
        if (!btn) continue;
        for (Image* img : btn->gameObject()->GetComponentsInChildren<Image>(true))
            b.looks.emplace_back(Ref<Image>(img), img->color);
        GameObject* badge = world().CreateObject("charges", btn->gameObject());
        badge->setAnchoredPosition({64, 64});
        badge->setSizeDelta({76, 76});
        auto* img = badge->AddComponent<Image>();
        img->sprite = disc;
        img->color = Color{1.0f, 0.45f, 0.25f, 1};
        img->raycastTarget = false;
        GameObject* label = world().CreateObject("count", badge);
        label->setSizeDelta({76, 76});
        auto* text = label->AddComponent<Text>();
        text->fontSize = 44;
        text->bold = true;
        text->outlineColor = Color{0, 0, 0, 0.45f};
        text->outlineWidth = 2;
        text->raycastTarget = false;
        b.badge = Ref<GameObject>(badge);
        b.count = Ref<Text>(text);
    }
}

void TumbleMode::RefreshButtons() {
    if (active_) makeBadges();
    for (int i = 0; i < TumbleProgress::kPowerUpCount; ++i) {
        Badge& b = badges_[i];
        Button* btn = b.button.get();
        if (!btn) continue;
        int n = progress_.charges(i);
        bool dim = active_ && n == 0;
        for (auto& [ref, own] : b.looks)
            if (Image* img = ref.get()) img->color = dim ? kEmpty : own;
        if (GameObject* g = b.badge.get()) g->SetActive(active_ && n > 0);
        if (Text* t = b.count.get()) t->text = std::to_string(n);
    }
}

void TumbleMode::Deserialize(const Json& j, LoadContext& ctx) {
    if (j.contains("mLevels")) mLevels = Levels::Load(j["mLevels"].get<std::string>());
    ctx.read(j, "mRepeatLevel", mRepeatLevel);
    ctx.read(j, "jarPrefab", jarPrefab);
    ctx.read(j, "greatBadge", greatBadge);
    ctx.read(j, "excellentBadge", excellentBadge);
}
