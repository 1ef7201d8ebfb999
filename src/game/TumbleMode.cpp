// SPDX-License-Identifier: MIT
#include "game/TumbleMode.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/LevelStars.h"
#include "game/PanelGame.h"
#include "game/TumbleJar.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/TweenManager.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"

// Holds the Tumble side of the level panel: the level chosen, the attempt's charges, the jar and
// its deal, the tap kept while the pile moves, and the look of the power-up buttons. BeginAttempt
// reads the stored progress afresh and copies it into the attempt; pops and power-ups then change
// the attempt alone, and Won commits it. Button looks are derived from the attempt's state and
// charges, so code that changes either calls RefreshButtons afterwards. Update only animates the
// pulse and the cue.
REGISTER_COMPONENT(TumbleMode);

namespace {
void play(const std::string& name) {
    if (AudioManager* a = AudioManager::Main()) a->PlayNewSound(name, false, false, nullptr);
}
const Color kEmpty{0.55f, 0.58f, 0.68f, 0.55f};
const Color kCue{1.0f, 0.9f, 0.3f, 1};
constexpr float kCueSize = 168;
constexpr float kTau = 6.2831853f;
}  // namespace

void TumbleMode::Awake() {
    progress_.Load();
    if (mLevels) mLevels->OnEnable();
}

void TumbleMode::SetActive(bool on) {
    active_ = on;
    if (on) {
        progress_.Load();
        // Turning the mode on picks the bank's current level; SelectLevel can then go back to an
        // earlier one.
        playLevel_ = progress_.level();
    }
    if (!on) SetWaiting(false);
    RefreshButtons();
}

void TumbleMode::SelectLevel(int level) {
    progress_.Load();
    // With the bank at level 5, asking for 9 gives 5, and asking for 2 gives a replay of 2.
    playLevel_ = std::clamp(level, 0, progress_.level());
}

std::shared_ptr<LevelsData> TumbleMode::GetLevel(int level) {
    return GameManager::LevelFrom(mLevels.get(), mRepeatLevel, level);
}

void TumbleMode::BeginAttempt() {
    // The bank as stored: whatever an earlier attempt spent or earned and did not win is gone.
    progress_.Load();
    playLevel_ = std::clamp(playLevel_, 0, progress_.level());
    attempt_.Begin(progress_, playLevel_);
    if (attempt_.replay()) {
        // Targets are cumulative: a replay starts from the goal that opened the level.
        auto before = playLevel_ > 0 ? GetLevel(playLevel_ - 1) : nullptr;
        // A replay of level 0, or one whose previous level is not found, starts from 0.
        banked_ = before ? before->Target_Score() : 0;
    } else {
        banked_ = progress_.banked();
    }
    running_ = banked_;
    SetWaiting(false);
    // This removes the cue at once and does not touch kept_, which is why the flag is cleared
    // separately.
    clearCue(false);
    kept_ = false;
    RefreshButtons();
}

// Makes the jar under root and hands it a shuffled deal. jarObject_ is set only after the ball
// template has passed its check, so when this throws it still refers to whatever it did before.
GameObject* TumbleMode::MakeBoard(GameObject* root, const LevelsData& level) {
    if (!jarPrefab) throw std::runtime_error("TumbleMode has no jarPrefab");
    GameObject* obj = world().Instantiate(*jarPrefab, root);
    TumbleJar* jar = obj->GetComponent<TumbleJar>();
    if (!jar) throw std::runtime_error("TumbleMode's jarPrefab has no TumbleJar");
    try {
        jar->CheckBallPrefab();
    } catch (...) {
        // No empty jar left on the board behind the dialog.
        world().DestroyImmediate(obj);
        throw;
    }
    jarObject_ = Ref<GameObject>(obj);
    // The deal: each colour's share of the nominal count, in random order.
    std::vector<BallType> colours;
    for (int c = 0; c < kBallTypeCount; ++c)
        for (int i = PanelGame::getLevelBallCount(level, c); i > 0; --i)
            colours.push_back(static_cast<BallType>(c));
    // Moves one randomly chosen colour at a time into the order, so only the sequence is random: 3
    // balls of one colour and 2 of another stay 3 and 2.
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
    // Without a jar there is nothing to wait for, so that counts as settled.
    return !j || j->Settled();
}

// ------------------------------------------------------------------ charges

bool TumbleMode::MayUse(const std::string& button) {
    int i = TumbleProgress::PowerUpIndex(button);
    // An unknown button, an attempt no longer playing and an empty hand all get the same refusal.
    // Nothing is taken here; Spend does that when the power-up acts.
    if (i < 0 || attempt_.state() != TumbleAttempt::State::Playing || attempt_.charges(i) <= 0) {
        play("refuse");
        return false;
    }
    return true;
}

void TumbleMode::Spend(const std::string& button) {
    // An unknown name gives a negative index, for which the attempt reports 0 charges and so
    // changes nothing.
    attempt_.Spend(TumbleProgress::PowerUpIndex(button));
    // Whatever it did, the board is another one now: the end check looks again.
    SetWaiting(false);
    RefreshButtons();
}

void TumbleMode::Refuse() {
    play("refuse");
}

// Earns by the badge the pop shows: 1 charge for greatBadge, 2 for excellentBadge, none for
// another tier. An empty badge name is skipped, or it would match tiers that show no badge.
void TumbleMode::OnPopped(const BallsEffect& tier) {
    int earned = 0;
    if (!greatBadge.empty() && tier.effectUI == greatBadge) earned = 1;
    if (!excellentBadge.empty() && tier.effectUI == excellentBadge) earned = 2;
    if (earned == 0) return;
    if (attempt_.Earn(earned) >= 0) RefreshButtons();
}

// Whether a charge in hand could still change a board of this many balls. With one ball left,
// refresh charges alone give false, while a single charge of another power-up gives true.
bool TumbleMode::UsableCharge(int balls) const {
    if (balls <= 0) return false;
    for (int i = 0; i < TumbleProgress::kPowerUpCount; ++i) {
        if (attempt_.charges(i) <= 0) continue;
        // A refresh deals the same colours anew: one ball stays what it is.
        if (TumbleProgress::kPowerUps[static_cast<size_t>(i)] == "mBtnFresh" && balls < 2) continue;
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ the spotlight

namespace {
// Groups of touching balls of one colour: a group number for each ball (alive ones only).
std::vector<int> groupsOf(const std::vector<Vec2>& at, const std::vector<BallType>& colour,
                          const std::vector<bool>& alive, float reach) {
    size_t n = at.size();
    // -1 means no group yet. Balls that are not alive keep it, so callers must check alive before
    // comparing numbers.
    std::vector<int> group(n, -1);
    int next = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!alive[i] || group[i] >= 0) continue;
        // A flood fill: if A touches B and B touches C, all three share a group even when A and C
        // are apart. Each ball is numbered as it is pushed, so it enters the list only once.
        std::vector<size_t> todo{i};
        group[i] = next;
        while (!todo.empty()) {
            size_t a = todo.back();
            todo.pop_back();
            for (size_t b = 0; b < n; ++b)
                if (alive[b] && group[b] < 0 && colour[b] == colour[a] &&
                    Vec2::Distance(at[a], at[b]) < reach) {
                    group[b] = next;
                    todo.push_back(b);
                }
        }
        ++next;
    }
    return group;
}
}  // namespace

// Looks for a group whose removal would let the pile fall so that balls of one colour from
// separate groups meet. Each group of two or more is tried on a copy, leaving the real pile alone.
// If no removal joins anything, a ball of the biggest group is returned; the result is null when
// no two balls match or the jar has no pile yet.
Ball* TumbleMode::JoiningBall(const std::vector<Ref<Ball>>& balls, float hit) const {
    TumbleJar* j = jar();
    const TumblePile* pile = j ? j->pile() : nullptr;
    if (!pile) return nullptr;
    std::vector<Ball*> ball;
    std::vector<TumblePile::Key> key;
    std::vector<Vec2> at;
    std::vector<BallType> colour;
    for (const Ref<Ball>& r : balls) {
        Ball* b = r.get();
        TumblePile::Key k = b ? j->KeyOf(b) : TumblePile::Key{};
        // The four lists share one index, so a ball already tapped or without a body in the pile
        // is left out of all of them.
        if (!b || b->fHited || !pile->Has(k)) continue;
        ball.push_back(b);
        key.push_back(k);
        at.push_back(pile->Position(k));
        colour.push_back(b->ballType);
    }
    // With hit 0.4 and a radius of 0.3, centres less than 0.7 apart count as touching.
    float reach = hit + pile->tuning().ballRadius;
    std::vector<bool> all(ball.size(), true);
    std::vector<int> before = groupsOf(at, colour, all, reach);
    std::map<int, std::vector<size_t>> members;
    // Group numbers follow the order of the balls and the map walks them upwards, so among several
    // joining groups the one with the earliest ball is returned.
    for (size_t i = 0; i < before.size(); ++i) members[before[i]].push_back(i);
    Ball* biggest = nullptr;
    // Starting at 1 lets only a group of two or more become the biggest; of equal groups the first
    // stays.
    size_t most = 1;
    for (auto& [g, m] : members) {
        if (m.size() < 2) continue;
        if (m.size() > most) most = m.size(), biggest = ball[m.front()];
        auto copy = pile->Copy();
        std::vector<bool> alive(ball.size(), true);
        for (size_t i : m) {
            copy->Remove(key[i]);
            alive[i] = false;
        }
        copy->SettleWithin(240);
        // Removed balls keep their old positions here, since the copy no longer has their bodies;
        // alive keeps them out of the grouping.
        std::vector<Vec2> after = at;
        for (size_t i = 0; i < ball.size(); ++i)
            if (alive[i]) after[i] = copy->Position(key[i]);
        std::vector<int> now = groupsOf(after, colour, alive, reach);
        // Sharing a group now already means sharing a colour. Different groups before means the
        // fall brought the two together.
        for (size_t a = 0; a < ball.size(); ++a)
            for (size_t b = a + 1; b < ball.size(); ++b)
                if (alive[a] && alive[b] && now[a] == now[b] && before[a] != before[b])
                    return ball[m.front()];
    }
    return biggest;
}

// ------------------------------------------------------------------ the end

void TumbleMode::SetWaiting(bool on) {
    if (Button* b = btnFinish.get()) b->gameObject()->SetActive(on);
    // Only a change goes further, so repeated calls while waiting do not restart the pulse.
    if (waiting_ == on) return;
    waiting_ = on;
    // Update stops pulsing once waiting_ is false, so the icons and badges have to be put back to
    // rest size here.
    if (!on) pulse(false);
    pulseTime_ = 0;
}

// The state changes first because RefreshButtons reads it to lock the buttons. The kept tap goes
// too, as it was meant for a board still in play.
void TumbleMode::EndDecided() {
    attempt_.SetState(TumbleAttempt::State::Ending);
    SetWaiting(false);
    DropKeptTap();
    RefreshButtons();
}

// Stars count this attempt's points only: with banked_ 1000, running 1600 and target 1500 they are
// worked out from 600 against 500. That is why they are taken before banked_ moves up to running.
int TumbleMode::Won(int running, int target) {
    int stars = LevelStars::For(running - banked_, target - banked_);
    progress_.CommitWin(attempt_.level(), running, attempt_.hand(), attempt_.turn(), stars);
    attempt_.SetState(TumbleAttempt::State::Won);
    banked_ = running;
    // Winning a replay of level 2 with the bank at 5 leads on to 3. The limit is read after the
    // commit, so it is the bank's level with this win counted.
    playLevel_ = std::min(mathf::SaturatingAdd(attempt_.level(), 1), progress_.level());
    RefreshButtons();
    return stars;
}

// Nothing is stored, so the charges spent and earned vanish when BeginAttempt reads the bank
// again.
void TumbleMode::Lost() {
    attempt_.SetState(TumbleAttempt::State::Lost);
    RefreshButtons();
}

// ------------------------------------------------------------------ the kept tap

void TumbleMode::KeepTap(Vec2 canvasPoint, Vec3 worldPoint) {
    // One tap is kept at a time: a later one replaces the point, and the cue already shown moves
    // there.
    kept_ = true;
    keptCanvas_ = canvasPoint;
    keptWorld_ = worldPoint;
    GameObject* cue = cue_.get();
    if (!cue) {
        cue = world().CreateObject("keptTap", gameObject());
        cue->setSizeDelta({kCueSize, kCueSize});
        auto* img = cue->AddComponent<Image>();
        img->sprite = Resources::LoadSprite("Sprites/gen/ring");
        img->color = kCue;
        img->raycastTarget = false;
        cue_ = Ref<GameObject>(cue);
    }
    cue->setPosition(worldPoint);
    cueTime_ = 0;
}

// Turns the kept tap into the nearest ball under it. The tap is used up even when no ball is
// found, so it cannot act later on a changed pile.
Ball* TumbleMode::TakeKeptTap(const std::vector<Ref<Ball>>& balls) {
    if (!kept_) return nullptr;
    kept_ = false;
    float r = 64 * Canvas::kWorldPerUnit;
    if (TumbleJar* j = jar())
        if (const TumblePile* p = j->pile()) r = p->tuning().ballRadius;
    Ball* best = nullptr;
    // Starting from the radius means the point must lie inside a ball, not merely near one.
    float bestD = r;
    for (const Ref<Ball>& ref : balls) {
        Ball* b = ref.get();
        if (!b || b->fHited || b->gameObject()->destroyed()) continue;
        float d = Vec2::Distance(b->gameObject()->position().xy(), keptWorld_.xy());
        if (d < bestD) {
            bestD = d;
            best = b;
        }
    }
    clearCue(best == nullptr);
    return best;
}

void TumbleMode::DropKeptTap() {
    if (!kept_) return;
    kept_ = false;
    clearCue(true);
}

void TumbleMode::clearCue(bool fade) {
    GameObject* cue = cue_.get();
    // Let go before the fade runs, so a tap kept meanwhile gets its own cue instead of moving the
    // fading one.
    cue_.reset();
    if (!cue) return;
    if (!fade) {
        world().Destroy(cue);
        return;
    }
    // The same cue, fading where the tap was: the player sees it was let go.
    if (Image* img = cue->GetComponent<Image>()) TweenManager::Fade(img, 0, kCueFadeSeconds);
    world().Destroy(cue, kCueFadeSeconds);
}

// ------------------------------------------------------------------ buttons

void TumbleMode::makeBadges() {
    PanelGame* panel = gameObject()->GetComponent<PanelGame>();
    if (!panel) return;
    // This order has to match the power-up indexes, because buttons[i] shows the charges of index
    // i.
    const Ref<Button>* buttons[] = {&panel->mBtnBomb, &panel->mBtnFresh, &panel->mBtnSame,
                                    &panel->mBtnAll};
    auto disc = Resources::LoadSprite("Sprites/gen/btn_round");
    for (int i = 0; i < TumbleProgress::kPowerUpCount; ++i) {
        Badge& b = badges_[i];
        // RefreshButtons calls this each time the mode is active, so a badge already made is
        // skipped; a button that was missing is tried again.
        if (b.badge) continue;
        b.button = *buttons[i];
        Button* btn = b.button.get();
        if (!btn) continue;
        // Colours are noted before the badge is added, which keeps the badge out of the images
        // that get dimmed.
        for (Image* img : btn->gameObject()->GetComponentsInChildren<Image>(true))
            b.looks.emplace_back(Ref<Image>(img), img->color);
        if (GameObject* icon = btn->gameObject()->GetChild(0)) b.iconRest = icon->localScale();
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
    // Depends on active_ as well, so an ended attempt does not leave the buttons locked once the
    // mode is off.
    bool locked = active_ && attempt_.state() != TumbleAttempt::State::Playing;
    for (int i = 0; i < TumbleProgress::kPowerUpCount; ++i) {
        Badge& b = badges_[i];
        Button* btn = b.button.get();
        if (!btn) continue;
        int n = attempt_.charges(i);
        bool dim = active_ && (n == 0 || locked);
        // Once the end is decided nothing may act: the press is not even taken.
        btn->interactable = !locked;
        for (auto& [ref, own] : b.looks)
            if (Image* img = ref.get()) img->color = dim ? kEmpty : own;
        if (GameObject* g = b.badge.get()) g->SetActive(active_ && n > 0);
        if (Text* t = b.count.get()) t->text = std::to_string(n);
    }
    if (!active_ && waiting_) SetWaiting(false);
}

void TumbleMode::pulse(bool on) {
    // The cosine starts at rest: the scale is 1 at time 0 and 1 + kPulseScale half a cycle later,
    // so the pulse begins without a jump.
    float s = on ? 1 + kPulseScale * 0.5f * (1 - std::cos(kTau * kPulseHz * pulseTime_)) : 1;
    PanelGame* panel = gameObject()->GetComponent<PanelGame>();
    Button* armed = panel ? panel->armedButton() : nullptr;
    for (int i = 0; i < TumbleProgress::kPowerUpCount; ++i) {
        Badge& b = badges_[i];
        Button* btn = b.button.get();
        if (!btn) continue;
        bool lit = on && attempt_.charges(i) > 0 && btn != armed;
        GameObject* icon = btn->gameObject()->GetChild(0);
        // On a button with no icon the badge itself is child 0; it is scaled on the next line
        // instead.
        if (icon && icon != b.badge.get()) icon->setLocalScale(lit ? b.iconRest * s : b.iconRest);
        if (GameObject* g = b.badge.get()) g->setLocalScale(lit ? Vec3{s, s, 1} : Vec3{1, 1, 1});
    }
}

void TumbleMode::Update() {
    float dt = world().deltaTime();
    if (waiting_) {
        pulseTime_ += dt;
        pulse(true);
    }
    if (GameObject* cue = cue_.get(); cue && kept_) {
        cueTime_ += dt;
        // Swings between 0.85 and 1.15 of the cue's size, twice a second.
        float s = 1 + 0.15f * std::sin(kTau * 2.0f * cueTime_);
        cue->setLocalScale({s, s, 1});
    }
}

void TumbleMode::Deserialize(const Json& j, LoadContext& ctx) {
    // Without this key mLevels keeps its value, which Awake checks before using it.
    if (j.contains("mLevels"))
        mLevels = Levels::Load(j["mLevels"].get<std::string>(), Levels::Rows::DealtFromRates);
    ctx.read(j, "mRepeatLevel", mRepeatLevel);
    ctx.read(j, "jarPrefab", jarPrefab);
    ctx.read(j, "greatBadge", greatBadge);
    ctx.read(j, "excellentBadge", excellentBadge);
    ctx.read(j, "btnFinish", btnFinish);
}
