// SPDX-License-Identifier: MIT
#include "game/TumbleJar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/Ball.h"
#include "game/PanelGame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"
#include "services/AudioManager.h"

REGISTER_COMPONENT(TumbleJar);

namespace {
// A long frame (the window was dragged, a slow device) never runs more steps than this; the
// pile then lags behind the clock rather than freezing the game.
constexpr int kMaxStepsPerFrame = 20;
}  // namespace

void TumbleJar::CheckBallPrefab() {
    if (!ballPrefab) throw std::runtime_error("TumbleJar's ball template is missing or broken");
    // One ball made and dropped at once: what the jar will do for every ball it deals.
    GameObject* probe = world().Instantiate(*ballPrefab, gameObject());
    bool ok = probe->GetComponent<Ball>() != nullptr;
    world().DestroyImmediate(probe);
    if (!ok) throw std::runtime_error("TumbleJar's ball template has no Ball");
}

void TumbleJar::Deal(std::vector<BallType> colours) {
    deal_ = std::move(colours);
    dealt_ = 0;
    if (pile_) pile_->Drop(static_cast<int>(deal_.size()));
}

void TumbleJar::Start() {
    if (!pile_) makePile();
}

// The jar's inside is this object's rectangle, in world units; balls are 128 of its units
// across like the classic board's.
void TumbleJar::makePile() {
    GameObject* g = gameObject();
    Vec2 lo = g->rectMin();
    Vec2 hi = lo + g->sizeDelta();
    Vec3 a = g->TransformPoint({lo.x, lo.y, 0});
    Vec3 b = g->TransformPoint({hi.x, hi.y, 0});
    TumblePile::Jar jar{a.x, b.x, a.y, b.y};
    madeLo_ = a.xy();
    madeWidth_ = b.x - a.x;
    TumblePile::Tuning tuning;
    float unit = std::fabs(g->lossyScale().x);
    tuning.ballRadius = 64 * unit;
    // The tuning is in world units of the shipped canvas (1920 units tall is 10 world units);
    // a differently scaled jar keeps the same look.
    float scale = unit / (10.0f / 1920);
    tuning.gravity *= scale;
    tuning.dropSpeed *= scale;
    tuning.impactSpeed *= scale;
    pile_ = std::make_unique<TumblePile>(jar, tuning);
    pile_->Drop(static_cast<int>(deal_.size() - dealt_));
}

bool TumbleJar::Settled() const {
    if (!pile_ || dealt_ < deal_.size() || !pile_->Settled()) return false;
    // A tapped cluster or a power-up's balls are still on the board until they pop.
    for (const Entry& e : balls_)
        if (const Ball* b = e.ball.get(); b && (b->fHited || b->eraseType != 0)) return false;
    return true;
}

TumblePile::Key TumbleJar::KeyOf(const Ball* ball) const {
    for (const Entry& e : balls_)
        if (e.ball.get() == ball) return e.key;
    return {};
}

void TumbleJar::spawnDropped() {
    for (TumblePile::Key k : pile_->TakeDropped()) {
        if (dealt_ >= deal_.size() || !ballPrefab) {
            pile_->Remove(k);
            continue;
        }
        BallType colour = deal_[dealt_++];
        GameObject* obj = world().Instantiate(*ballPrefab, gameObject());
        obj->setName("ball" + std::to_string(balls_.size()));
        Ball* ball = obj->GetComponent<Ball>();
        if (!ball) throw std::runtime_error("TumbleJar's ballPrefab has no Ball");
        ball->Init(colour);
        Entry e{Ref<Ball>(ball), k};
        place(e);
        balls_.push_back(e);
        if (PanelGame* panel = PanelGame::Instance()) panel->mLeftBalls.emplace_back(ball);
    }
}

void TumbleJar::letGoOfErased() {
    std::erase_if(balls_, [this](const Entry& e) {
        const Ball* b = e.ball.get();
        if (b && !b->gameObject()->destroyed()) return false;
        pile_->Remove(e.key);
        return true;
    });
}

void TumbleJar::place(const Entry& e) {
    Ball* b = e.ball.get();
    if (!b) return;
    GameObject* g = b->gameObject();
    Vec2 p = pile_->Position(e.key);
    // The pile keeps the world units of the jar it was made in; a jar the layout has moved or
    // scaled since (the window turned) carries its balls along.
    GameObject* jar = gameObject();
    Vec2 lo = jar->rectMin();
    Vec3 a = jar->TransformPoint({lo.x, lo.y, 0});
    Vec3 c = jar->TransformPoint({lo.x + jar->sizeDelta().x, lo.y, 0});
    float k = madeWidth_ != 0 ? (c.x - a.x) / madeWidth_ : 1.0f;
    p = a.xy() + (p - madeLo_) * k;
    g->setPosition({p.x, p.y, g->position().z});
    g->setLocalRotation(pile_->AngleDegrees(e.key));
}

void TumbleJar::Update() {
    if (!pile_) makePile();
    letGoOfErased();
    stepTime_ += world().deltaTime();
    int steps = 0;
    while (stepTime_ >= TumblePile::kStep && steps < kMaxStepsPerFrame) {
        pile_->Step();
        spawnDropped();
        stepTime_ -= TumblePile::kStep;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) stepTime_ = 0;
    if (steps > 0)
        for (const Entry& e : balls_) place(e);
    bool hard = !pile_->TakeImpacts().empty();
    float now = static_cast<float>(world().time());
    if (hard && (lastKnock_ < 0 || now - lastKnock_ >= knockGap)) {
        lastKnock_ = now;
        if (AudioManager* a = AudioManager::Main()) a->PlayNewSound("knock", false, false, nullptr);
    }
}

void TumbleJar::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "ballPrefab", ballPrefab);
    ctx.read(j, "knockGap", knockGap);
}
