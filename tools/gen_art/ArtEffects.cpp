// SPDX-License-Identifier: MIT
// Effect sprites: white (tintable) dots, stars, glows, the countdown ring and the
// lightning line.
#include "Art.h"
#include "Glyphs.h"

namespace {

// Paints the effect sprites and registers them with their names and sizes. Most are shapes in a
// centred frame where radius 1 is close to the sprite's edge, with alpha falling off outwards; the
// lightning line works in pixels instead. Registration only stores the functions, and painting
// happens when a sprite's draw is called.
void DrawDot(Canvas& c) {
    Frame f = CenteredFrame(c, 1);
    c.Fill(
        f, [](V2 p) { return SdCircle(p, 1.0f); },
        [](V2 p) {
            float r = Len(p);
            return WithAlpha(kWhite, 1 - Smooth(0.35f, 1.0f, r));
        });
}

void DrawParticleStar(Canvas& c) {
    Frame f = CenteredFrame(c, 2);
    auto star = [](V2 p) { return SdStar(p - V2(0, 0.03f), 0.78f, 5, 2.7f) - 0.06f; };
    // With no offset the white shadow becomes an even halo around the star.
    DrawShadow(c, f, star, WithAlpha(kWhite, 0.55f), 3.0f, V2(0, 0));
    c.FillColor(f, star, kWhite);
}

void DrawSpark(Canvas& c) {
    Frame f = CenteredFrame(c, 0);
    c.Fill(
        f, [](V2 p) { return SdCircle(p, 1.0f); },
        [](V2 p) {
            float r = Len(p);
            float glow = std::exp(-r * r * 9) * 0.9f + std::exp(-r * r * 2.5f) * 0.25f;
            // The last factor brings alpha to 0 at the rim. Without it the wide term would still
            // be 0.25 * exp(-2.5), about 0.02, and the circle's edge would show.
            return WithAlpha(kWhite, glow * (1 - Smooth(0.8f, 1.0f, r)));
        });
    c.Fill(
        f,
        [](V2 p) { return Union(SdEllipse(p, V2(0.95f, 0.06f)), SdEllipse(p, V2(0.06f, 0.95f))); },
        [](V2 p) { return WithAlpha(kWhite, 0.85f * (1 - Clamp01(Len(p) / 0.95f))); }, 1.5f);
    c.Fill(
        f, [](V2 p) { return SdCircle(p, 0.16f); }, [](V2) { return kWhite; }, 2.0f);
}

void DrawRing(Canvas& c) {
    Frame f = CenteredFrame(c, 1);
    c.FillColor(
        f, [](V2 p) { return SdRing(p, 0.93f, 0.065f); }, kWhite);
}

void DrawGlow(Canvas& c) {
    Frame f = CenteredFrame(c, 0);
    c.Fill(
        f, [](V2 p) { return SdCircle(p, 1.0f); },
        [](V2 p) {
            float r = Len(p);
            return WithAlpha(kWhite, std::exp(-r * r * 4.5f) * (1 - Smooth(0.75f, 1.0f, r)));
        });
}

// A jagged bolt from the left edge to the right edge, both ends on the centre line so the
// stretched sprite meets the two points it joins.
void DrawLightningLine(Canvas& c) {
    Frame f = {{0, c.height() * 0.5f}, 1.0f};  // pixels, x from the left edge, y up
    // The fixed seed keeps the bolt the same from run to run.
    Lcg rng(11);
    std::vector<V2> pts;
    const int n = 12;
    for (int i = 0; i <= n; ++i) {
        // Inner points shift by up to 0.3 of the 21.3 px spacing, so neighbours stay at least 0.4
        // of it apart and x keeps rising. The end points are not shifted.
        float x = c.width() * (float(i) + (i == 0 || i == n ? 0.0f : rng.Uniform(-0.3f, 0.3f))) / n;
        float prev = pts.empty() ? 0.0f : pts.back().y;
        float step = (rng.Next() & 1 ? 1.0f : -1.0f) * rng.Uniform(5, 13);
        // A step that would leave the +-16 px band is turned back: from 10, a step of 9 would
        // reach 19, so it goes to 1.
        if (std::fabs(prev + step) > 16) step = -step;
        float y = (i == 0 || i == n) ? 0.0f : prev + step;
        pts.push_back({x, y});
    }
    // The side branches fork from points 4 and 8, so n cannot drop below 8.
    std::vector<V2> branch = {pts[4], pts[4] + V2(14, -7), pts[4] + V2(26, -14)};
    std::vector<V2> branch2 = {pts[8], pts[8] + V2(13, 8), pts[8] + V2(24, 12)};
    auto bolt = [&](V2 p, float r) {
        return Union(SdPolyline(p, pts, r),
                     Union(SdPolyline(p, branch, r * 0.6f), SdPolyline(p, branch2, r * 0.6f)));
    };
    // Each glow is blurred on its own layer, because blurring the shared canvas would soften what
    // is already there. The sharp white core goes on last.
    Canvas outer(c.width(), c.height());
    outer.FillColor(
        f, [&](V2 p) { return bolt(p, 5); }, Hex(0x7FB8FF, 0.7f));
    outer.Blur(7);
    c.Over(outer);
    Canvas inner(c.width(), c.height());
    inner.FillColor(
        f, [&](V2 p) { return bolt(p, 3); }, Hex(0xCFE6FF));
    inner.Blur(2.5f);
    c.Over(inner);
    c.FillColor(
        f, [&](V2 p) { return bolt(p, 1.8f); }, kWhite);
}

void FillAll(Canvas& c, Rgba color) {
    // A constant, hugely negative distance puts every pixel deep inside the shape, so the whole
    // canvas is filled.
    c.FillColor(
        {{0, 0}, 1}, [](V2) { return -1e6f; }, color);
}

}  // namespace

void AddEffectSprites(std::vector<SpriteDef>& out) {
    out.push_back({"particle_dot", 64, 64, DrawDot});
    out.push_back({"particle_star", 64, 64, DrawParticleStar});
    out.push_back({"spark", 64, 64, DrawSpark});
    out.push_back({"ring", 256, 256, DrawRing});
    out.push_back({"glow", 256, 256, DrawGlow});
    out.push_back({"lightning_line", 256, 64, DrawLightningLine});
    out.push_back({"flash_white", 64, 64, [](Canvas& c) { FillAll(c, kWhite); }});
}
