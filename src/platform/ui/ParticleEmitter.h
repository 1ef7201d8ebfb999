// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Sprite;

// A burst of small sprites for effect templates (pops, explosions, end effects). Particles
// live in the emitter object's local space, in its units (canvas units under a canvas), so an
// effect placed at a ball bursts around the ball. Game time drives them: they freeze while the
// game is paused.
//
// Template fields: count, speed, speedJitter (fraction of speed, 0..1), spread (degrees around
// direction; 360 is all round), direction (degrees, 0 = +X, 90 = up), gravity (units/s^2,
// pulling down), lifetime (s), lifetimeJitter (fraction), fade (alpha falls to 0 over the
// life), startSize, endSize (units), colours (list of "#rrggbb" / "#rrggbbaa", one picked per
// particle), sprite, playOnEnable (burst on every activation, so pooled effects that are
// reactivated burst again), loop + rate (particles per second while active), seed (0: drawn
// from the shared Random when the emitter is created).
class ParticleEmitter final : public Component {
    CP_COMPONENT(ParticleEmitter)
  public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        Color color;
    };

    int count = 16;
    float speed = 600;
    float speedJitter = 0.3f;
    float spread = 360;
    float direction = 90;
    float gravity = 0;
    float lifetime = 0.8f;
    float lifetimeJitter = 0.2f;
    bool fade = true;
    float startSize = 40;
    float endSize = 8;
    std::vector<Color> colours{Color{1, 1, 1, 1}};
    std::shared_ptr<Sprite> sprite;  // none: the built-in circle
    bool playOnEnable = true;
    bool loop = false;
    float rate = 0;
    int seed = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

    // Emits `count` particles at once.
    void Burst();
    void Emit(int n);
    void Clear() { particles_.clear(); }
    // Advances every particle by `dt` seconds (Update does this with the frame's duration).
    void Simulate(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    bool alive() const { return !particles_.empty(); }
    // What the renderer draws for a particle now: its size and its colour with the fade.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

  private:
    float draw(float lo, float hi);
    std::vector<Particle> particles_;
    std::mt19937 rng_{1};
    float emitDebt_ = 0;
};
