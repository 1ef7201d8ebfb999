// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Resources.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/Sprite.h"
#include "support/WorldFixture.h"

namespace {
// Exercises particle emission in a stepped world: bursts, motion, spread, lifetime, fading,
// seeding, looping and loading from a prefab. Tests get an emitter from make(), step the world and
// read the particles back. Activation triggers the burst, so most tests can inspect particles
// before the first step. Sixty steps make one second of game time, and the expected numbers are
// worked out from that.
class ParticleEmitterTest : public WorldFixture {
  protected:
    // An emitter on a new inactive object, configured by `setup`, then activated.
    template <class F>
    ParticleEmitter* make(F setup, bool activate = true) {
        GameObject* g = world().CreateObject("fx");
        // Has to come before the component is added and configured: activation starts the burst,
        // which must already see the count, speed and seed that setup chooses.
        g->SetActive(false);
        auto* e = g->AddComponent<ParticleEmitter>();
        e->seed = 7;
        // Without jitter every particle gets exactly the configured lifetime and speed. Setup runs
        // afterwards, so a test can turn jitter back on.
        e->lifetimeJitter = 0;
        e->speedJitter = 0;
        setup(*e);
        if (activate) g->SetActive(true);
        return e;
    }
};

TEST_F(ParticleEmitterTest, BurstsOnActivationAndAgainWhenReactivated) {
    auto* e = make([](ParticleEmitter& p) { p.count = 12; });
    EXPECT_EQ(e->particles().size(), 12u);
    step(10);
    // A pooled effect is switched off and on again: it must burst afresh, not carry on.
    e->gameObject()->SetActive(false);
    // Deactivation clears the particles at once, with no step needed.
    EXPECT_TRUE(e->particles().empty());
    e->gameObject()->SetActive(true);
    // The new burst happens within SetActive and starts from nothing, so there are 12 particles
    // and not 24.
    ASSERT_EQ(e->particles().size(), 12u);
    for (auto& p : e->particles()) EXPECT_EQ(p.age, 0.0f);
}

TEST_F(ParticleEmitterTest, WithoutPlayOnEnableWaitsForBurst) {
    auto* e = make([](ParticleEmitter& p) {
        p.playOnEnable = false;
        p.count = 5;
    });
    EXPECT_TRUE(e->particles().empty());
    e->Burst();
    EXPECT_EQ(e->particles().size(), 5u);
}

TEST_F(ParticleEmitterTest, MovesWithSpeedAndGravityOnGameTime) {
    auto* e = make([](ParticleEmitter& p) {
        p.count = 1;
        p.speed = 600;
        p.direction = 90;
        p.spread = 0;
        p.gravity = 1200;
        p.lifetime = 5;
    });
    step(30);  // 0.5 s
    const auto& p = e->particles().at(0);
    EXPECT_NEAR(p.velocity.x, 0, 1e-3f);
    // 600 - 1200 * 0.5 = 0, so after half a second the particle is at the top of its path.
    EXPECT_NEAR(p.velocity.y, 600 - 1200 * 0.5f, 1e-2f);
    // Rising and slowing: above the start, below where it would be without gravity.
    EXPECT_GT(p.position.y, 100);
    // Without gravity it would have risen 600 * 0.5 = 300; gravity takes off 0.5 * 1200 * 0.25 =
    // 150. The extra 10 leaves room for moving in frame-sized steps, which need not match the
    // closed formula exactly.
    EXPECT_LT(p.position.y, 600 * 0.5f - 0.5f * 1200 * 0.25f + 10);
    EXPECT_NEAR(p.age, 0.5f, 1e-4f);

    // Paused game time holds every particle where it is.
    Vec2 held = p.position;
    world().setTimeScale(0);
    step(20);
    EXPECT_EQ(e->particles().at(0).position, held);
}

TEST_F(ParticleEmitterTest, DirectionsStayInsideTheSpread) {
    auto* e = make([](ParticleEmitter& p) {
        p.count = 200;
        p.direction = 0;
        p.spread = 60;
        p.speed = 100;
    });
    float lo = 1e9f, hi = -1e9f;
    for (auto& p : e->particles()) {
        // The cone is centred on 0 degrees, far from where atan2 jumps between 180 and -180, so a
        // plain minimum and maximum describe it.
        float a = std::atan2(p.velocity.y, p.velocity.x) * mathf::kRad2Deg;
        lo = std::min(lo, a), hi = std::max(hi, a);
        EXPECT_NEAR(p.velocity.length(), 100, 1e-3f);
    }
    // The spread is the full width of the cone: 60 means 30 degrees to either side of the
    // direction. The 0.001 absorbs rounding.
    EXPECT_GE(lo, -30.001f);
    EXPECT_LE(hi, 30.001f);
    // 200 draws cover most of the cone, so the spread is really used.
    EXPECT_LT(lo, -20);
    EXPECT_GT(hi, 20);
}

TEST_F(ParticleEmitterTest, DiesAfterItsLifetime) {
    auto* e = make([](ParticleEmitter& p) {
        p.count = 4;
        p.lifetime = 0.5f;
    });
    // A lifetime of 0.5 s is 30 frames. Looking at frames 29 and 31 avoids frame 30 itself, where
    // rounding in the summed age could tip the result either way.
    step(29);
    EXPECT_EQ(e->particles().size(), 4u);
    EXPECT_TRUE(e->alive());
    step(2);
    EXPECT_TRUE(e->particles().empty());
    EXPECT_FALSE(e->alive());
}

TEST_F(ParticleEmitterTest, FadesAndShrinksOverItsLife) {
    auto* e = make([](ParticleEmitter& p) {
        p.count = 1;
        p.lifetime = 1;
        p.startSize = 40;
        p.endSize = 10;
        p.colours = {Color{1, 0, 0, 0.8f}};
    });
    const auto& p = e->particles().at(0);
    EXPECT_FLOAT_EQ(e->SizeOf(p), 40);
    EXPECT_FLOAT_EQ(e->ColorOf(p).a, 0.8f);
    step(30);
    // Fetched again because a reference taken before the steps is only good if the update left the
    // vector's elements in place.
    const auto& q = e->particles().at(0);
    // Half of a one-second life has passed: the size is midway between 40 and 10, and alpha is 0.8
    // * 0.5 = 0.4. Fading leaves the red channel alone.
    EXPECT_NEAR(e->SizeOf(q), 25, 0.01f);
    EXPECT_NEAR(e->ColorOf(q).a, 0.4f, 1e-3f);
    EXPECT_FLOAT_EQ(e->ColorOf(q).r, 1);
    // ColorOf looks at fade on each call, so the change shows on a particle that already exists.
    e->fade = false;
    EXPECT_FLOAT_EQ(e->ColorOf(q).a, 0.8f);
}

TEST_F(ParticleEmitterTest, SameSeedSameBurstOtherSeedOther) {
    // The inner lambda captures seed by value because it runs after this one has returned. Speed
    // jitter and three colours give the seed more to decide than the direction.
    auto setup = [](int seed) {
        return [seed](ParticleEmitter& p) {
            p.seed = seed;
            p.count = 8;
            p.speedJitter = 0.5f;
            p.colours = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}};
        };
    };
    auto* a = make(setup(42));
    auto* b = make(setup(42));
    auto* c = make(setup(43));
    ASSERT_EQ(a->particles().size(), b->particles().size());
    bool differs = false;
    for (size_t i = 0; i < a->particles().size(); ++i) {
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
        EXPECT_EQ(a->particles()[i].color, b->particles()[i].color);
        // One differing velocity is enough, since single draws from two seeds may coincide.
        differs |= !(a->particles()[i].velocity == c->particles()[i].velocity);
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleEmitterTest, LoopingEmitsAtItsRate) {
    auto* e = make([](ParticleEmitter& p) {
        // With no burst on activation, the particles counted below come from the rate alone.
        p.playOnEnable = false;
        p.loop = true;
        p.rate = 30;
        p.lifetime = 10;
    });
    step(60);
    // One second at 30 per second gives 30, and none has reached its 10 s lifetime. The tolerance
    // of 1 covers a particle that falls due right at the last frame.
    EXPECT_NEAR(static_cast<int>(e->particles().size()), 30, 1);
    // Deactivated, it stops and clears.
    e->gameObject()->SetActive(false);
    step(60);
    EXPECT_TRUE(e->particles().empty());
}

TEST_F(ParticleEmitterTest, ReadsItsTemplateFields) {
    writeAsset("Prefabs/Particle/Pop.json", R"({
        "name": "Pop",
        "components": [ { "type": "ParticleEmitter", "count": 3, "speed": 250, "spread": 0,
                          "direction": 180, "gravity": 50, "lifetime": 0.4, "fade": false,
                          "startSize": 30, "endSize": 5, "colours": ["#ff000080", "#00ff00"],
                          "sprite": "builtin:circle", "playOnEnable": true, "seed": 9,
                          "speedJitter": 0, "lifetimeJitter": 0 } ] })");
    auto prefab = Resources::LoadPrefab("Prefabs/Particle/Pop");
    ASSERT_TRUE(prefab);
    GameObject* g = world().Instantiate(*prefab);
    auto* e = g->GetComponent<ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 3);
    EXPECT_FLOAT_EQ(e->gravity, 50);
    EXPECT_FALSE(e->fade);
    ASSERT_EQ(e->colours.size(), 2u);
    // The last two hex digits are alpha: 0x80 is 128 out of 255.
    EXPECT_NEAR(e->colours[0].a, 128 / 255.0f, 1e-4f);
    ASSERT_TRUE(e->sprite);
    EXPECT_EQ(e->sprite->path(), "builtin:circle");
    // Instantiate activates the object, so the burst is there without a step.
    ASSERT_EQ(e->particles().size(), 3u);
    // Direction 180 at speed 250, with no spread or jitter, points straight along negative x.
    EXPECT_NEAR(e->particles()[0].velocity.x, -250, 1e-2f);
    EXPECT_NEAR(e->particles()[0].lifetime, 0.4f, 1e-6f);
}

TEST_F(ParticleEmitterTest, RejectsABadColourNamingIt) {
    writeAsset("Prefabs/Particle/Bad.json", R"({ "name": "Bad",
        "components": [ { "type": "ParticleEmitter", "colours": ["#ff0000", "red"] } ] })");
    auto prefab = Resources::LoadPrefab("Prefabs/Particle/Bad");
    // Loading the prefab succeeds; the colour is refused only when the component is created by
    // Instantiate.
    ASSERT_TRUE(prefab);
    try {
        world().Instantiate(*prefab);
        FAIL() << "a bad colour was accepted";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("'red'"), std::string::npos) << e.what();
    }
}
}  // namespace
