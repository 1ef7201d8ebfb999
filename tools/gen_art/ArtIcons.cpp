// SPDX-License-Identifier: MIT
// Interface icons: clean white glyphs on transparent, 128x128, drawn in a unit box where
// +-1 reaches 8 px from the sprite's edge. Tintable by the image colour.
#include "Art.h"
#include "Glyphs.h"

namespace {

// Describes each icon as a function giving the signed distance from a point to the glyph's edge,
// negative inside. Simple shapes are joined with Union and cut with Subtract, and subtracting a
// constant from a distance grows the shape. WhiteIcon turns such a function into a sprite that
// fills it in white, and AddIconSprites registers the set. The hand alone is painted in several
// layers.
float Pause(V2 p) {
    return Union(SdRoundBox(p - V2(-0.3f, 0), V2(0.15f, 0.6f), 0.09f),
                 SdRoundBox(p - V2(0.3f, 0), V2(0.15f, 0.6f), 0.09f));
}

float Play(V2 p) {
    // The shift to the right centres the triangle by its mass: its corners average x = -0.11,
    // which becomes about -0.03.
    return SdRoundPolygon(p - V2(0.08f, 0), {{-0.48f, 0.66f}, {-0.48f, -0.66f}, {0.62f, 0}}, 0.1f);
}

float Close(V2 p) {
    return Union(SdSegment(p, V2(-0.5f, -0.5f), V2(0.5f, 0.5f), 0.13f),
                 SdSegment(p, V2(-0.5f, 0.5f), V2(0.5f, -0.5f), 0.13f));
}

float Check(V2 p) {
    return SdPolyline(p, {{-0.56f, 0.02f}, {-0.18f, -0.38f}, {0.6f, 0.44f}}, 0.14f);
}

// The win card's rating star, drawn round-cornered so it reads at a glance.
float Star(V2 p) {
    return SdStar(p - V2(0, -0.06f), 0.92f, 5, 2.6f) - 0.06f;
}

float Home(V2 p) {
    float roof = SdPolyline(p, {{-0.72f, -0.02f}, {0, 0.66f}, {0.72f, -0.02f}}, 0.11f);
    float body = SdRoundBox(p - V2(0, -0.34f), V2(0.48f, 0.36f), 0.08f);
    // The body stands just under the eaves, so the roof reads as its own stroke.
    body = Subtract(body, SdPolyline(p, {{-0.9f, -0.2f}, {0, 0.66f}, {0.9f, -0.2f}}, 0.2f));
    // The door reaches below the bottom of the body, so the cut leaves an opening at the base and
    // not a closed window.
    float door = SdRoundBox(p - V2(0, -0.5f), V2(0.14f, 0.26f), 0.07f);
    return Union(roof, Subtract(body, door));
}

float Restart(V2 p) {
    // The arc spans 1.68 pi, about 302 degrees, and leaves a gap of some 58 degrees. The arrow
    // head sits at the a0 end, so both must use the same angle and radius.
    const float r = 0.5f, a0 = kPi * 0.42f, a1 = kPi * 2.1f;
    float arc = SdArcSpan(p, a0, a1, r, 0.12f);
    float head = SdArcArrowHead(p, a0, r, 0.3f, 0.52f, false);
    return Union(arc, head);
}

float Gear(V2 p) {
    float body = SdCircle(p, 0.5f);
    // Folds the plane into 8 equal sectors, so the single tooth drawn on the upward axis appears 8
    // times.
    V2 q = PolarRepeat(p, 8);
    float tooth = SdRoundBox(q - V2(0, 0.6f), V2(0.15f, 0.18f), 0.05f);
    // The smooth union rounds the corners where teeth meet the body; the centre hole is cut
    // afterwards.
    return Subtract(SmoothUnion(body, tooth, 0.05f), SdCircle(p, 0.21f));
}

float Globe(V2 p) {
    const float R = 0.66f;
    float outer = SdRing(p, R, 0.075f);
    float meridian = Stroke(SdEllipse(p, V2(0.3f, R)), 0.055f);
    float axis = SdSegment(p, V2(0, -R), V2(0, R), 0.055f);
    float equator = SdSegment(p, V2(-R, 0), V2(R, 0), 0.055f);
    float lat = Union(SdSegment(p, V2(-0.6f, 0.33f), V2(0.6f, 0.33f), 0.05f),
                      SdSegment(p, V2(-0.6f, -0.33f), V2(0.6f, -0.33f), 0.05f));
    // The lines are cut to the globe's circle: at height 0.33 it is only about 0.57 wide on each
    // side, while the latitude lines run to 0.6. The outer ring is joined after the cut so that it
    // keeps its full width.
    float inner = Intersect(Union(Union(meridian, axis), Union(equator, lat)), SdCircle(p, R));
    return Union(outer, inner);
}

float Note(V2 p) {
    auto head = [](V2 p, V2 c) { return SdEllipse(Rot(p - c, -0.45f), V2(0.22f, 0.15f)); };
    float heads = Union(head(p, V2(-0.36f, -0.44f)), head(p, V2(0.4f, -0.3f)));
    // The second note is the first moved by (0.76, 0.14), heads and stems alike. The beam's ends
    // match the outer sides of the stems, -0.18 - 0.055 and 0.58 + 0.055, and it rises by the same
    // 0.14.
    float stems = Union(SdRoundBox(p - V2(-0.18f, 0.0f), V2(0.055f, 0.44f), 0.02f),
                        SdRoundBox(p - V2(0.58f, 0.14f), V2(0.055f, 0.44f), 0.02f));
    float beam = SdRoundPolygon(
        p, {{-0.235f, 0.46f}, {0.635f, 0.6f}, {0.635f, 0.34f}, {-0.235f, 0.2f}}, 0.02f);
    return Union(heads, Union(stems, beam));
}

// A diagonal slash with a clear gap around it, for the "off" variants.
float Slashed(float glyph, V2 p) {
    // Cutting with radius 0.2 and drawing with 0.085 leaves a gap of 0.115 on each side. The glyph
    // arrives as a distance already computed, so the caller must pass the same point for both
    // arguments.
    V2 a(-0.66f, 0.66f), b(0.66f, -0.66f);
    return Union(Subtract(glyph, SdSegment(p, a, b, 0.2f)), SdSegment(p, a, b, 0.085f));
}

float Phone(V2 p) {
    float body = Stroke(SdRoundBox(p, V2(0.3f, 0.52f), 0.12f), 0.06f);
    float button = SdCircle(p - V2(0, -0.36f), 0.06f);
    return Union(body, button);
}

float Vibrate(V2 p) {
    // A huge distance stands for an empty shape, so the first Union simply takes the first arc.
    float waves = 1e9f;
    for (float side : {-1.0f, 1.0f}) {
        // Angle 0 points right and pi points left, which mirrors the two arcs on both sides of the
        // phone.
        float mid = side > 0 ? 0.0f : kPi;
        waves = Union(waves, SdArcSpan(p, mid - 0.42f, mid + 0.42f, 0.52f, 0.05f));
        waves = Union(waves, SdArcSpan(p, mid - 0.38f, mid + 0.38f, 0.72f, 0.05f));
    }
    // Keep the waves clear of the phone's outline.
    waves = Subtract(waves, SdRoundBox(p, V2(0.44f, 0.66f), 0.2f));
    return Union(Phone(p), waves);
}

// Pointing hand, index finger up, fingers separated by hairline gaps.
float Hand(V2 p) {
    float index = SdSegment(p, V2(-0.2f, -0.1f), V2(-0.2f, 0.7f), 0.13f);
    // Centre x and tip height of the three shorter fingers, from the index finger outwards.
    const float fx[3] = {0.04f, 0.25f, 0.45f}, top[3] = {0.14f, 0.1f, 0.02f};
    float fingers = 1e9f, gaps = 1e9f;
    for (int i = 0; i < 3; ++i) {
        fingers = Union(fingers, SdSegment(p, V2(fx[i], -0.1f), V2(fx[i], top[i]), 0.11f));
        // Each gap lies midway between neighbouring fingers. The first uses the index finger's x:
        // (-0.2 + 0.04) / 2 = -0.08.
        float gx = (i == 0 ? -0.2f : fx[i - 1]) * 0.5f + fx[i] * 0.5f;
        gaps = Union(gaps, SdSegment(p, V2(gx, -0.06f), V2(gx, 0.4f), 0.016f));
    }
    float palm = SdRoundBox(p - V2(0.1f, -0.34f), V2(0.38f, 0.3f), 0.2f);
    float thumb = SdSegment(p, V2(-0.22f, -0.42f), V2(-0.52f, -0.08f), 0.12f);
    float hand = Union(Union(palm, index), fingers);
    hand = Subtract(hand, gaps);
    // A slightly larger thumb is cut out before the real one is added, which leaves a 0.03 outline
    // between thumb and palm. The thumb joins after the finger gaps are cut, so they cannot mark
    // it. The cuff is set off the same way.
    hand = Subtract(hand, thumb - 0.03f);
    hand = Union(hand, thumb);
    float cuff = SdRoundBox(p - V2(0.1f, -0.8f), V2(0.34f, 0.1f), 0.04f);
    return Union(Subtract(hand, cuff - 0.035f), cuff);
}

// The shape is captured by value because the sprite's draw function runs after this call has
// returned.
template <class Sdf>
SpriteDef WhiteIcon(const char* name, Sdf sdf) {
    return {name, 128, 128, [sdf](Canvas& c) {
                Frame f = CenteredFrame(c, 8);
                c.FillColor(f, sdf, kWhite);
            }};
}

}  // namespace

void AddIconSprites(std::vector<SpriteDef>& out) {
    out.push_back(WhiteIcon("icon_pause", Pause));
    out.push_back(WhiteIcon("icon_play", Play));
    out.push_back(WhiteIcon("icon_close", Close));
    out.push_back(WhiteIcon("icon_check", Check));
    out.push_back(WhiteIcon("icon_star", Star));
    out.push_back(WhiteIcon("icon_home", Home));
    out.push_back(WhiteIcon("icon_restart", Restart));
    out.push_back(WhiteIcon("icon_gear", Gear));
    out.push_back(WhiteIcon("icon_globe", Globe));
    out.push_back(WhiteIcon("icon_music_on", Note));
    out.push_back(WhiteIcon("icon_music_off", [](V2 p) { return Slashed(Note(p), p); }));
    out.push_back(WhiteIcon("icon_vibrate_on", Vibrate));
    // The slashed version starts from the plain phone, without the waves.
    out.push_back(WhiteIcon("icon_vibrate_off", [](V2 p) { return Slashed(Phone(p), p); }));
    // The tutorial hand sits over bright balls: a dark outline keeps it readable there.
    out.push_back({"icon_hand", 128, 128, [](Canvas& c) {
                       Frame f = CenteredFrame(c, 8);
                       auto outline = [](V2 p) { return Hand(p) - 0.07f; };
                       DrawShadow(c, f, outline, WithAlpha(kBlack, 0.35f), 3.0f, V2(2, 4));
                       // The outline is the whole hand grown by 0.07, about 4 px at 56 px per
                       // unit. The white hand must be painted after it, leaving only the border
                       // visible.
                       c.FillColor(f, outline, Hex(0x1B2340, 0.85f));
                       c.FillColor(f, Hand, kWhite);
                   }});
}
