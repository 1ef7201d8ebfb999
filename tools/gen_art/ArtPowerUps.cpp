// SPDX-License-Identifier: MIT
// Power-up icons, 256x256: bright glyphs with a thick white outline and a soft shadow, made
// to sit on the dark round buttons.
#include "Art.h"
#include "Glyphs.h"

namespace {

// Draws four square icons as unions of small distance functions in a unit frame with y up. Each
// draw routine passes its complete silhouette to OutlineBase first, then paints the individual
// parts over the white it leaves, so the border runs round the icon and not between touching
// parts. The registration function at the end only pairs names and sizes with these routines.
const float kOutline = 0.075f;

// Shadow and white outline around the union of the glyph's parts.
template <class Sdf>
void OutlineBase(Canvas& c, const Frame& f, Sdf silhouette) {
    // Subtracting from a distance moves the edge outwards, here by 0.075 units on every side.
    auto grown = [&](V2 p) { return silhouette(p) - kOutline; };
    // The shadow goes down before the white, which covers its middle. Multiplying by f.scale keeps
    // its softness and offset in proportion to the glyph.
    DrawShadow(c, f, grown, WithAlpha(Hex(0x05081A), 0.45f), f.scale * 0.05f,
               V2(0, f.scale * 0.05f));
    c.FillColor(f, grown, kWhite);
}

// Vertical two-tone gradient between y = top and y = bottom.
auto VGrad(Rgba top, Rgba bottom, float yTop, float yBottom) {
    // Captures by value because the lambda outlives this call. With yTop 0.45 and yBottom 0.1, y =
    // 0.275 gives an even mix; heights beyond either end keep the end colour. The two heights must
    // differ.
    return [=](V2 p) { return Mix(top, bottom, Clamp01((yTop - p.y) / (yTop - yBottom))); };
}

float SdSparkle(V2 p, float r) {
    return SdStar(p, r, 4, 2.15f);
}

// --- bomb -------------------------------------------------------------------------------
const V2 kBombC(-0.1f, -0.14f);
float BombBody(V2 p) {
    return SdCircle(p - kBombC, 0.56f);
}
float BombCap(V2 p) {
    // Rotating the sample point by -45 degrees turns the box itself by +45, so it points up and
    // right from the body.
    return SdRoundBox(Rot(p - V2(0.27f, 0.27f), -kPi / 4), V2(0.17f, 0.13f), 0.04f);
}
float BombFuse(V2 p) {
    // The first point lies inside the cap, so the fuse shows no gap where it leaves it.
    return SdPolyline(p, {{0.34f, 0.36f}, {0.44f, 0.54f}, {0.6f, 0.62f}}, 0.045f);
}
float BombSpark(V2 p) {
    return SdStar(p - V2(0.64f, 0.64f), 0.27f, 8, 3.0f) - 0.015f;
}

void DrawBomb(Canvas& c) {
    Frame f = CenteredFrame(c, 10);
    OutlineBase(c, f, [](V2 p) {
        return Union(Union(BombBody(p), BombCap(p)), Union(BombFuse(p), BombSpark(p)));
    });
    Ramp body({{0, Hex(0x6A7398)}, {0.35f, Hex(0x30375A)}, {1, Hex(0x0E1126)}});
    // The shading centre sits up and left of the body's centre. The farthest point of the body is
    // about 0.89 from it, so the last ramp colour is approached but not reached.
    c.Fill(f, BombBody, [&](V2 p) { return body(Len(p - kBombC - V2(-0.22f, 0.24f)) / 1.0f); });
    c.Fill(f, BombCap, VGrad(Hex(0xC2CBE4), Hex(0x59627F), 0.45f, 0.1f));
    c.Fill(f, BombFuse, VGrad(Hex(0xF2D6A2), Hex(0xB9884A), 0.62f, 0.36f));
    c.Fill(f, BombSpark, [](V2 p) {
        return Mix(Hex(0xFFF6A8), Hex(0xFF7A1A), Clamp01(Len(p - V2(0.64f, 0.64f)) / 0.27f));
    });
    c.FillColor(
        f, [](V2 p) { return SdCircle(p - V2(0.64f, 0.64f), 0.07f); }, kWhite);
    c.FillColor(
        f, [](V2 p) { return SdEllipse(Rot(p - V2(-0.36f, 0.12f), 0.7f), V2(0.16f, 0.08f)); },
        WithAlpha(kWhite, 0.7f), f.scale * 0.03f);
}

// --- refresh ----------------------------------------------------------------------------
float RefreshPart(V2 p, float a0, float a1) {
    const float r = 0.52f;
    // The head sits at the a1 end and points onwards, counter-clockwise. Its base of 0.64 is wider
    // than the 0.28 stroke, which gives it barbs.
    return Union(SdArcSpan(p, a0, a1, r, 0.14f), SdArcArrowHead(p, a1, r, 0.36f, 0.64f, true));
}
float Refresh(V2 p) {
    // The second span is the first plus half a turn. Each covers 0.64 pi, leaving gaps of 0.36 pi
    // (about 65 degrees) for the heads to reach into.
    return Union(RefreshPart(p, kPi * 0.08f, kPi * 0.72f),
                 RefreshPart(p, kPi * 1.08f, kPi * 1.72f));
}

void DrawRefresh(Canvas& c) {
    Frame f = CenteredFrame(c, 10);
    OutlineBase(c, f, Refresh);
    c.Fill(f, Refresh, VGrad(Hex(0x8CF5B5), Hex(0x13A064), 0.75f, -0.75f));
}

// --- lightning --------------------------------------------------------------------------
float Bolt(V2 p) {
    return SdRoundPolygon(p,
                          {{0.16f, 0.86f},
                           {-0.46f, -0.06f},
                           {-0.04f, -0.06f},
                           {-0.2f, -0.86f},
                           {0.48f, 0.12f},
                           {0.06f, 0.12f}},
                          0.035f);
}

void DrawLightning(Canvas& c) {
    Frame f = CenteredFrame(c, 10);
    OutlineBase(c, f, Bolt);
    c.Fill(f, Bolt, VGrad(Hex(0xFFF47E), Hex(0xFFA000), 0.86f, -0.86f));
    // Highlight on the left face.
    c.Fill(
        f, [](V2 p) { return Intersect(Bolt(p) + 0.05f, Dot(p, V2(0.83f, -0.55f)) + 0.06f); },
        [](V2) { return WithAlpha(Hex(0xFFFDE0), 0.6f); });
}

// --- clear all --------------------------------------------------------------------------
float Wand(V2 p) {
    return SdSegment(p, V2(-0.62f, -0.62f), V2(0.1f, 0.1f), 0.1f);
}
float WandStar(V2 p) {
    return SdStar(p - V2(0.3f, 0.3f), 0.44f, 5, 2.6f) - 0.03f;
}
float Sparkles(V2 p) {
    return Union(
        Union(SdSparkle(p - V2(-0.42f, 0.5f), 0.22f), SdSparkle(p - V2(0.66f, -0.36f), 0.2f)),
        SdSparkle(p - V2(-0.05f, -0.5f), 0.12f));
}

void DrawClearAll(Canvas& c) {
    Frame f = CenteredFrame(c, 10);
    OutlineBase(c, f, [](V2 p) { return Union(Union(Wand(p), WandStar(p)), Sparkles(p)); });
    c.Fill(f, Wand, [](V2 p) {
        // Striped handle: purple with a white band near the star.
        float along = Dot(p, V2(0.7071f, 0.7071f));
        // The handle runs from about -0.88 to 0.14 along this axis, so everything above -0.22 is
        // the white band. Below it the mix starts at 0.02 and deepens towards the lower end.
        return along > -0.22f ? Hex(0xFFFFFF)
                              : Mix(Hex(0xB078FF), Hex(0x5A24B8), Clamp01(-along - 0.2f));
    });
    // Painted after the wand so that the star hides the handle's upper end.
    c.Fill(f, WandStar, [](V2 p) {
        return Mix(Hex(0xFFF3A0), Hex(0xFF9D1C), Clamp01(Len(p - V2(0.2f, 0.45f)) / 0.6f));
    });
    // One gradient spans all the sparkles, so the upper one comes out paler than the lower two.
    c.Fill(f, Sparkles, VGrad(Hex(0xFFE0FA), Hex(0xFF6FD8), 0.7f, -0.6f));
}

}  // namespace

void AddPowerUpSprites(std::vector<SpriteDef>& out) {
    out.push_back({"icon_bomb", 256, 256, DrawBomb});
    out.push_back({"icon_refresh", 256, 256, DrawRefresh});
    out.push_back({"icon_lightning", 256, 256, DrawLightning});
    out.push_back({"icon_clearall", 256, 256, DrawClearAll});
}
