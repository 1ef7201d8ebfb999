// SPDX-License-Identifier: MIT
#include "platform/ui/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/LoadContext.h"

// Simulates short-lived particles in a plain list. OnEnable may start a burst, and Update then
// moves and expires the particles before a looping emitter adds new ones. All random choices come
// from the emitter's own generator, seeded in Awake, so a fixed seed repeats the same effect as
// long as the draws keep their order.
REGISTER_COMPONENT(ParticleEmitter);

namespace {
// Bursts are cheap but unbounded counts from a bad template would not be.
constexpr int kMaxParticles = 2000;
}  // namespace

void ParticleEmitter::Awake() {
    // Every instance (copies included) gets its own creation call, hence its own stream. One draw
    // from the shared source keeps runs with the same --seed identical while the effects' own draws
    // leave the game's random sequence alone.
    rng_.seed(seed != 0 ? static_cast<uint32_t>(seed) : static_cast<uint32_t>(Random::Engine()()));
}

void ParticleEmitter::OnEnable() {
    // Drops any leftover fraction so a reactivated emitter starts its rate afresh.
    emitDebt_ = 0;
    if (playOnEnable) {
        Clear();
        Burst();
    }
}

void ParticleEmitter::OnDisable() {
    Clear();
    emitDebt_ = 0;
}

void ParticleEmitter::Update() {
    float dt = world().deltaTime();
    Simulate(dt);
    if (loop && rate > 0) {
        // Carries fractions between frames: a rate of 30 at 1/60 s adds 0.5, so one particle comes
        // every second frame instead of none.
        emitDebt_ += rate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
}

float ParticleEmitter::draw(float lo, float hi) {
    // An empty range takes no number from the generator, so setting a jitter to 0 also shifts the
    // draws that follow.
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void ParticleEmitter::Burst() {
    Emit(count);
}

void ParticleEmitter::Emit(int n) {
    // Trims the request to the room left under the cap; a full list or a negative n emits nothing.
    n = std::min(n, kMaxParticles - static_cast<int>(particles_.size()));
    for (int i = 0; i < n; ++i) {
        Particle p;
        // Half to either side of direction: spread 90 around 90 gives angles from 45 to 135
        // degrees.
        float half = std::clamp(spread, 0.0f, 360.0f) * 0.5f;
        float angle = (direction + draw(-half, half)) * mathf::kDeg2Rad;
        float j = std::clamp(speedJitter, 0.0f, 1.0f);
        float v = speed * (1.0f + draw(-j, j));
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        float lj = std::clamp(lifetimeJitter, 0.0f, 1.0f);
        // A lifetime of 0.8 with jitter 0.2 lands between 0.64 and 0.96. The floor matters at
        // jitter 1, where the product can reach 0 and SizeOf and ColorOf divide by it.
        p.lifetime = std::max(lifetime * (1.0f + draw(-lj, lj)), 1e-3f);
        if (!colours.empty()) {
            size_t k = std::uniform_int_distribution<size_t>(0, colours.size() - 1)(rng_);
            p.color = colours[k];
        }
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes first, so this step's movement already includes its gravity.
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    // Age as a fraction of life: sizes 40 to 8 give 24 at the halfway point.
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
    Color c = p.color;
    if (fade) c.a *= 1.0f - std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return c;
}

void ParticleEmitter::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "count", count);
    ctx.read(j, "speed", speed);
    ctx.read(j, "speedJitter", speedJitter);
    ctx.read(j, "spread", spread);
    ctx.read(j, "direction", direction);
    ctx.read(j, "gravity", gravity);
    ctx.read(j, "lifetime", lifetime);
    ctx.read(j, "lifetimeJitter", lifetimeJitter);
    ctx.read(j, "fade", fade);
    ctx.read(j, "startSize", startSize);
    ctx.read(j, "endSize", endSize);
    ctx.read(j, "sprite", sprite);
    ctx.read(j, "playOnEnable", playOnEnable);
    ctx.read(j, "loop", loop);
    ctx.read(j, "rate", rate);
    ctx.read(j, "seed", seed);
    if (j.contains("colours")) {
        std::vector<std::string> hex;
        ctx.read(j, "colours", hex);
        std::vector<Color> parsed;
        for (auto& h : hex) {
            try {
                parsed.push_back(Color::FromHex(h));
            } catch (const std::exception&) {
                ctx.fail("field 'colours': '" + h + "' is not a colour like \"#rrggbbaa\"");
            }
        }
        // Replaces the whole list, default white included; an empty list leaves particles with the
        // Particle struct's own colour.
        colours = std::move(parsed);
    }
    if (count < 0) ctx.fail("field 'count' must not be negative");
    if (lifetime <= 0) ctx.fail("field 'lifetime' must be above 0");
}
