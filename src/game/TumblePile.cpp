// SPDX-License-Identifier: MIT
#include "game/TumblePile.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace {
// The walls rise this far above the rim: far more than a level's pile can overflow by.
constexpr float kWallHeight = 40;
}  // namespace

TumblePile::TumblePile(const Jar& jar, const Tuning& tuning)
    : jar_(jar), tuning_(tuning), world_(std::make_unique<RigidWorld2D>(Vec2{0, -tuning.gravity})) {
    world_->SetImpactThreshold(tuning_.impactSpeed);
    float top = jar_.rim + kWallHeight;
    world_->AddWall({jar_.left, jar_.floor}, {jar_.right, jar_.floor}, tuning_.friction);
    world_->AddWall({jar_.left, jar_.floor}, {jar_.left, top}, tuning_.friction);
    world_->AddWall({jar_.right, jar_.floor}, {jar_.right, top}, tuning_.friction);
    float d = 2 * tuning_.ballRadius;
    columns_ = std::max(1, static_cast<int>(std::floor((jar_.right - jar_.left) / d + 1e-4f)));
}

TumblePile::TumblePile(const TumblePile& from)
    : jar_(from.jar_),
      tuning_(from.tuning_),
      world_(from.world_->Clone()),
      columns_(from.columns_),
      waiting_(from.waiting_),
      nextColumn_(from.nextColumn_),
      blockedSteps_(from.blockedSteps_),
      stepsSinceChange_(from.stepsSinceChange_),
      steps_(from.steps_) {}

TumblePile::~TumblePile() = default;

std::unique_ptr<TumblePile> TumblePile::Copy() const {
    return std::unique_ptr<TumblePile>(new TumblePile(*this));
}

void TumblePile::Drop(int count) {
    waiting_ += std::max(0, count);
    if (count > 0) stepsSinceChange_ = 0;
}

std::vector<TumblePile::Key> TumblePile::TakeDropped() {
    std::vector<Key> out;
    out.swap(dropped_);
    return out;
}

TumblePile::Key TumblePile::Add(Vec2 centre, Vec2 velocity) {
    RigidWorld2D::CircleDef def;
    def.radius = tuning_.ballRadius;
    def.friction = tuning_.friction;
    def.restitution = tuning_.restitution;
    def.linearDamping = tuning_.linearDamping;
    def.angularDamping = tuning_.angularDamping;
    def.velocity = velocity;
    stepsSinceChange_ = 0;
    return world_->AddCircle(centre, def);
}

void TumblePile::Remove(Key k) {
    if (!world_->Valid(k)) return;
    world_->Remove(k);
    stepsSinceChange_ = 0;
}

// One ball into each column whose entry spot above the rim is clear, going round the columns
// so the pile grows evenly. A little sideways jitter keeps the balls from stacking in towers.
void TumblePile::dropWaiting() {
    float r = tuning_.ballRadius;
    float span = (jar_.right - jar_.left) - 2 * r;
    float pitch = columns_ > 1 ? span / static_cast<float>(columns_ - 1) : 0;
    float y = jar_.rim + 2 * r;
    // A pile up to the rim would hold the drop back for ever: after a second without a spot,
    // balls come in above whatever fills their column.
    bool overflowing = blockedSteps_ >= 60;
    int before = waiting_;
    for (int tried = 0; tried < columns_ && waiting_ > 0; ++tried) {
        int column = nextColumn_;
        nextColumn_ = (nextColumn_ + 1) % columns_;
        float x = jar_.left + r + pitch * static_cast<float>(column);
        if (columns_ == 1) x = (jar_.left + jar_.right) / 2;
        x += Random::Range(-0.4f, 0.4f) * r;
        x = std::clamp(x, jar_.left + r, jar_.right - r);
        // Every other column a little higher, so neighbours never block each other.
        float at = y + (column % 2 ? 2.1f * r : 0.0f);
        if (overflowing)
            for (Key k : world_->Circles())
                if (Vec2 p = world_->Position(k); std::fabs(p.x - x) < 2 * r)
                    at = std::max(at, p.y + 2.5f * r);
        if (world_->AnyCircleOverlaps({x, at}, r)) continue;
        dropped_.push_back(Add({x, at}, {0, -tuning_.dropSpeed}));
        --waiting_;
    }
    blockedSteps_ = waiting_ == before ? blockedSteps_ + 1 : 0;
}

void TumblePile::Step() {
    if (waiting_ > 0) dropWaiting();
    world_->Step(kStep, tuning_.velocityIterations, tuning_.positionIterations);
    ++steps_;
    ++stepsSinceChange_;
}

bool TumblePile::Settled() const {
    if (waiting_ > 0) return false;
    return world_->AllAsleep() || stepsSinceChange_ >= tuning_.restSteps;
}

int TumblePile::SettleWithin(int maxSteps) {
    int n = 0;
    while (n < maxSteps && !Settled()) {
        Step();
        ++n;
    }
    return n;
}

float TumblePile::AngleDegrees(Key k) const {
    return world_->Angle(k) * 180.0f / 3.14159265358979f;
}

std::vector<TumblePile::Impact> TumblePile::TakeImpacts() {
    std::vector<Impact> out;
    for (const auto& im : world_->TakeImpacts()) out.push_back({im.point, im.speed});
    return out;
}
