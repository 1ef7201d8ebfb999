// SPDX-License-Identifier: MIT
// Glossy balls. The five colours differ in hue and in lightness, and each carries its own
// white symbol, so no two can be told apart by colour alone.
#include "Art.h"
#include "Sdf.h"

namespace {

struct BallLook {
    const char* name;
    Rgba light, base, deep;
};

BallLook LookOf(BallColor c) {
    switch (c) {
        case BallColor::Blue:
            return {"blue", Hex(0xB4EAFF), Hex(0x3A9DFF), Hex(0x1A4CBC)};
        case BallColor::Green:
            return {"green", Hex(0xDDFFB0), Hex(0x5ED646), Hex(0x1F862C)};
        case BallColor::Purple:
            return {"purple", Hex(0xC99CF6), Hex(0x6C2EC8), Hex(0x2C0C6A)};
        case BallColor::Red:
            return {"red", Hex(0xFFB39C), Hex(0xF2403A), Hex(0x8E0E22)};
        case BallColor::Yellow:
        default:
            return {"yellow", Hex(0xFFFCD6), Hex(0xFFD42A), Hex(0xE58300)};
    }
}

float SymbolDrop(V2 p) {
    return SdUnevenCapsule(p - V2(0, -0.22f), 0.29f, 0.04f, 0.66f);
}

float SymbolLeaf(V2 p) {
    V2 q = Rot(p - V2(0.02f, 0.04f), kPi / 4);
    float blade = SdVesica(q, 0.56f, 0.31f);
    float stem = SdSegment(q, V2(0, -0.36f), V2(0, -0.52f), 0.045f);
    float vein = SdSegment(q, V2(0, -0.3f), V2(0, 0.2f), 0.024f);
    return Union(Subtract(blade, vein), stem);
}

float SymbolStar(V2 p) {
    return SdStar(p - V2(0, 0.02f), 0.47f, 5, 2.7f) - 0.04f;
}

float SymbolHeart(V2 p) {
    const float s = 0.72f;
    return SdHeart((p - V2(0, -0.4f)) / s) * s - 0.015f;
}

float SymbolSun(V2 p) {
    float core = SdCircle(p, 0.22f);
    V2 q = PolarRepeat(p, 8);
    float ray = SdSegment(q, V2(0, 0.33f), V2(0, 0.45f), 0.05f);
    return Union(core, ray);
}

float Symbol(BallColor c, V2 p) {
    switch (c) {
        case BallColor::Blue:
            return SymbolDrop(p);
        case BallColor::Green:
            return SymbolLeaf(p);
        case BallColor::Purple:
            return SymbolStar(p);
        case BallColor::Red:
            return SymbolHeart(p);
        case BallColor::Yellow:
        default:
            return SymbolSun(p);
    }
}

}  // namespace

void DrawBall(Canvas& c, const Frame& f, BallColor color) {
    BallLook look = LookOf(color);
    const V2 hl(-0.3f, 0.42f);
    const V2 away = V2(0.58f, -0.81f);  // the side facing away from the light
    Ramp body({{0.0f, look.light},
               {0.34f, look.base},
               {0.78f, Mix(look.base, look.deep, 0.75f)},
               {1.0f, look.deep}});
    V2 lo(-1.05f, -1.05f), hi(1.05f, 1.05f);

    // Body: radial gradient from the highlight, a little bounce light on the far side.
    c.Fill(
        f, [](V2 p) { return SdCircle(p, 1.0f); },
        [&](V2 p) {
            Rgba col = body(Len(p - hl) / 1.45f);
            float r = Len(p);
            float facing = r > 1e-4f ? Clamp01(Dot(p, away) / r) : 0.0f;
            float bounce = Smooth(0.62f, 0.9f, r) * (1 - Smooth(0.9f, 0.99f, r)) * facing * facing;
            return Mix(col, look.base, bounce * 0.55f);
        },
        1.0f, lo, hi);
    // Thin darker rim.
    Rgba rim = WithAlpha(Scale(look.deep, 0.8f), 0.8f);
    c.FillColor(
        f, [](V2 p) { return SdRing(p, 0.985f, 0.02f); }, rim, 1.0f, lo, hi);

    // Symbol with a soft shadow in the ball's deep tone.
    auto sym = [color](V2 p) { return Symbol(color, p); };
    DrawShadow(c, f, sym, WithAlpha(look.deep, 0.55f), f.scale * 0.035f, V2(0, f.scale * 0.035f));
    c.Fill(
        f, sym, [](V2 p) { return Mix(kWhite, Hex(0xF4F1F8), Clamp01(0.5f - p.y)); }, 1.0f,
        V2(-0.6f, -0.6f), V2(0.6f, 0.6f));

    // Gloss: a broad soft sheen over the upper half, then a crisp gleam at the top left.
    c.Fill(
        f, [](V2 p) { return SdEllipse(p - V2(-0.04f, 0.5f), V2(0.7f, 0.42f)); },
        [](V2 p) { return WithAlpha(kWhite, 0.3f * Smooth(0.35f, 0.9f, p.y)); }, f.scale * 0.06f,
        lo, hi);
    c.Fill(
        f, [](V2 p) { return SdEllipse(Rot(p - V2(-0.42f, 0.5f), -0.72f), V2(0.25f, 0.12f)); },
        [](V2 p) {
            V2 q = Rot(p - V2(-0.42f, 0.5f), -0.72f);
            return WithAlpha(kWhite, 0.85f * Clamp01(0.3f + q.y / 0.12f * 0.7f));
        },
        f.scale * 0.025f, lo, hi);
}

void AddBallSprites(std::vector<SpriteDef>& out) {
    for (BallColor color : {BallColor::Blue, BallColor::Green, BallColor::Purple, BallColor::Red,
                            BallColor::Yellow}) {
        out.push_back({std::string("ball_") + LookOf(color).name, 256, 256,
                       [color](Canvas& c) { DrawBall(c, CenteredFrame(c, 4), color); }});
    }
}
