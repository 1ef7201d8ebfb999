// SPDX-License-Identifier: MIT
// Buttons, cards, bars, badges and backdrops. Nine-sliced sprites keep everything that must
// not stretch (corners, lips, gloss ends) inside their corner border: btn_primary and
// btn_secondary 48 px, panel_card, panel_header and board_frame 64 px, bar_bg and bar_fill 32 px.
#include "Art.h"
#include "Glyphs.h"

namespace {

// Pixel-unit frame centred on the sprite, y up.
Frame PixelFrame(const Canvas& c) {
    // With a scale of 1, distances, insets and soft widths are all in pixels. On a 256x128 sprite
    // x runs from -128 to 128 and y from 64 at the top to -64.
    return {{c.width() * 0.5f, c.height() * 0.5f}, 1.0f};
}

auto VGrad(Rgba top, Rgba bottom, float yTop, float yBottom) {
    // Maps yTop to 0 and yBottom to 1, so yTop must be the larger value for the colours to land as
    // named. Heights outside the range take the nearer end colour.
    return [=](V2 p) { return Mix(top, bottom, Clamp01((yTop - p.y) / (yTop - yBottom))); };
}

// Callers fill this by position, so reordering the members would silently swap colours. The rim
// may be translucent, as it is blended over the finished face.
struct ButtonLook {
    Rgba top, bottom, lip, rim;
};

// A candy button: coloured face over a darker lip, a gloss band across the top.
void DrawButton(Canvas& c, const ButtonLook& look, float radius) {
    Frame f = PixelFrame(c);
    // The one-pixel inset leaves room for the anti-aliased edge inside the canvas.
    V2 half(c.width() * 0.5f - 1, c.height() * 0.5f - 1);
    const float lip = 9;
    auto outer = [=](V2 p) { return SdRoundBox(p, half, radius); };
    // Raising the centre by half the lip and shrinking the half height by the same amount keeps
    // the top edge in place and lifts only the bottom. On a 128 px sprite the outer shape spans
    // -63 to 63 and the face -54 to 63.
    auto face = [=](V2 p) {
        return SdRoundBox(p - V2(0, lip * 0.5f), half - V2(0, lip * 0.5f), radius - 2);
    };
    // The lip colour fills the whole button; the face then covers it except for the strip at the
    // bottom.
    c.FillColor(f, outer, look.lip);
    c.Fill(f, face, VGrad(look.top, look.bottom, half.y, -half.y + lip));
    // Gloss stays within the top corner rows so nine-slicing never stretches it vertically.
    float gTop = half.y - 7, gBottom = half.y - radius + 6;
    // The corner radius equals half the height, which makes the band a capsule. With radius 48 on
    // a 128 px sprite it spans y 21 to 56. The radius must stay above 13, or gTop would no longer
    // be above gBottom.
    auto gloss = [=](V2 p) {
        return SdRoundBox(p - V2(0, (gTop + gBottom) * 0.5f),
                          V2(half.x - radius * 0.55f, (gTop - gBottom) * 0.5f),
                          (gTop - gBottom) * 0.5f);
    };
    c.Fill(f, gloss, [=](V2 p) {
        return WithAlpha(kWhite, Lerp(0.08f, 0.42f, Clamp01((p.y - gBottom) / (gTop - gBottom))));
    });
    // Adding 1 moves the stroke's centre one pixel inwards, so it covers the outermost 2 px of the
    // button and nothing beyond its outline.
    c.FillColor(
        f, [=](V2 p) { return Stroke(outer(p) + 1.0f, 1.0f); }, look.rim);
}

void DrawRoundButton(Canvas& c) {
    Frame f = CenteredFrame(c, 2);  // unit = radius
    // The gradient interpolates alpha as well as colour, so the disc grows slightly more opaque
    // towards the bottom.
    c.Fill(
        f, [](V2 p) { return SdCircle(p, 1.0f); },
        VGrad(Hex(0x26366E, 0.62f), Hex(0x0B1334, 0.72f), 1.0f, -1.0f));
    // Soft light on the upper half, a bright rim all round.
    c.Fill(
        f, [](V2 p) { return SdEllipse(p - V2(0, 0.42f), V2(0.78f, 0.5f)); },
        [](V2 p) { return WithAlpha(kWhite, 0.16f * Smooth(0.0f, 0.9f, p.y)); }, f.scale * 0.08f);
    c.Fill(
        f, [](V2 p) { return SdRing(p, 0.965f, 0.03f); },
        VGrad(WithAlpha(kWhite, 0.75f), WithAlpha(Hex(0xA8C4FF), 0.45f), 1.0f, -1.0f));
}

void DrawCard(Canvas& c) {
    Frame f = PixelFrame(c);
    // Insets leave room for the shadow; inset + radius stays within the 64 px slice border.
    const float left = 12, top = 8, bottom = 18, radius = 46;
    V2 half(c.width() * 0.5f - left, (c.height() - top - bottom) * 0.5f);
    // Moves the card up by half the difference between the insets. On a 256 px sprite it spans y
    // -110 to 120, which leaves exactly 18 px below and 8 px above.
    V2 centre(0, (bottom - top) * 0.5f);
    auto card = [=](V2 p) { return SdRoundBox(p - centre, half, radius); };
    // Must come before the card, which hides the part of the shadow under it.
    DrawShadow(c, f, card, WithAlpha(Hex(0x050A24), 0.42f), 7.0f, V2(0, 6));
    c.Fill(f, card, VGrad(Hex(0xFFFFFF), Hex(0xEAF0FA), half.y, -half.y));
    c.FillColor(
        f, [=](V2 p) { return Stroke(card(p) + 1.0f, 0.8f); }, Hex(0xC9D4EA, 0.9f));
}

void DrawHeader(Canvas& c) {
    Frame f = PixelFrame(c);
    float w = c.width() * 0.5f, h = c.height() * 0.5f;
    // Folded tails behind both ends, then the band.
    for (float s : {-1.0f, 1.0f}) {
        // Multiplying x by s mirrors one set of points to both ends. The point at w - 22 is the
        // notch, 20 px in from the outer corners. The inner end at w - 70 lies under the band,
        // which reaches w - 44.
        std::vector<V2> tail = {{s * (w - 70), h - 30},
                                {s * (w - 2), h - 30},
                                {s * (w - 22), -4},
                                {s * (w - 2), -h + 6},
                                {s * (w - 70), -h + 6}};
        c.FillColor(
            f, [=](V2 p) { return SdRoundPolygon(p, tail, 3.0f); }, Hex(0xC24A0C));
        // A dark triangle joining the tail's lower edge to the end of the band. The band is
        // painted later and covers the part above its own bottom edge, so only the lower piece
        // remains visible.
        std::vector<V2> fold = {
            {s * (w - 70), -h + 30}, {s * (w - 44), -h + 30}, {s * (w - 44), -h + 6}};
        c.FillColor(
            f, [=](V2 p) { return SdPolygon(p, fold); }, Hex(0x7E2C06));
    }
    V2 half(w - 44, h - 12);
    // Shifting by 6 and shrinking by 6 keeps the top at h - 12 and raises the bottom by 12. At 128
    // px high the band spans y -40 to 52, which leaves the tails showing below it.
    auto band = [=](V2 p) { return SdRoundBox(p - V2(0, 6), half - V2(0, 6), 18); };
    c.Fill(f, band, VGrad(Hex(0xFFB347), Hex(0xF26A0F), h, -h + 24));
    // A capsule 20 px high, kept 24 px short of each end of the band.
    c.Fill(
        f, [=](V2 p) { return SdRoundBox(p - V2(0, h - 30), V2(half.x - 24, 10), 10); },
        [](V2) { return WithAlpha(kWhite, 0.28f); });
    c.FillColor(
        f, [=](V2 p) { return Stroke(band(p) + 1.5f, 1.5f); }, Hex(0xB8440A, 0.7f));
}

void DrawBarBg(Canvas& c) {
    Frame f = PixelFrame(c);
    V2 half(c.width() * 0.5f - 1, c.height() * 0.5f - 1);
    // A radius of 31 equals the half height of a 64 px sprite after the inset, so the ends are
    // full half circles. A different sprite height needs a different radius.
    auto bar = [=](V2 p) { return SdRoundBox(p, half, 31); };
    c.FillColor(f, bar, Hex(0x07102E, 0.62f));
    // Inner shadow along the top edge, a faint light along the bottom.
    c.Fill(
        f, [=](V2 p) { return Intersect(bar(p), -SdRoundBox(p - V2(0, -5), half, 31)); },
        [](V2) { return Hex(0x000000, 0.35f); }, 4.0f);
    c.FillColor(
        f, [=](V2 p) { return Stroke(bar(p) + 1.0f, 1.0f); }, Hex(0x9DB4FF, 0.28f));
}

void DrawBarFill(Canvas& c) {
    Frame f = PixelFrame(c);
    V2 half(c.width() * 0.5f - 1, c.height() * 0.5f - 1);
    // Same inset and radius as DrawBarBg, so at equal sizes the two shapes coincide.
    auto bar = [=](V2 p) { return SdRoundBox(p, half, 31); };
    c.Fill(f, bar, VGrad(Hex(0xFFE866), Hex(0xFF9A1F), half.y, -half.y));
    // The highlight covers y 5 to 21, the upper half of the bar, and stops 20 px before each end
    // so that it stays clear of the round caps.
    c.Fill(
        f, [=](V2 p) { return SdRoundBox(p - V2(0, 13), V2(half.x - 20, 8), 8); },
        [](V2) { return WithAlpha(kWhite, 0.45f); }, 2.0f);
    c.FillColor(
        f, [=](V2 p) { return Stroke(bar(p) + 1.0f, 1.0f); }, Hex(0xD7700A, 0.8f));
}

void DrawBoardFrame(Canvas& c) {
    Frame f = PixelFrame(c);
    V2 half(c.width() * 0.5f - 2, c.height() * 0.5f - 2);
    // The 2 px inset plus the radius of 60 keeps each corner within the 64 px slice border.
    auto frame = [=](V2 p) { return SdRoundBox(p, half, 60); };
    c.Fill(f, frame, VGrad(Hex(0x6C86E8, 0.2f), Hex(0x2A3A8C, 0.26f), half.y, -half.y));
    // A soft dark band centred 10 px inside the outline, 8 px to each side. The blur adds 5 px, so
    // it fades out 23 px in, still within the slice border.
    c.Fill(
        f, [=](V2 p) { return Stroke(frame(p) + 10.0f, 8.0f); },
        [](V2) { return Hex(0x0A1232, 0.2f); }, 10.0f);
    // Covers the outermost 3 px and is painted last, so the dark band does not dull it.
    c.Fill(
        f, [=](V2 p) { return Stroke(frame(p) + 1.5f, 1.5f); },
        VGrad(Hex(0xC7D6FF, 0.55f), Hex(0x8EA4F0, 0.25f), half.y, -half.y));
}

// Filled by position in the registration calls, so the order of the members is part of the
// interface.
struct BadgeLook {
    Rgba burstIn, burstOut, bandTop, bandBottom, tail, tailFold;
};

void DrawBadge(Canvas& c, const BadgeLook& look) {
    Frame f = PixelFrame(c);
    float w = c.width() * 0.5f;
    // Subtracting 4 rounds the points and grows the burst to at most 116 px. With the 5 px white
    // edge and the 2 px shift it reaches 123, inside the 128 px half height of the sprite.
    auto burst = [](V2 p) { return SdStar(Rot(p - V2(0, 2), 0.1f), 112, 16, 5.0f) - 4.0f; };
    // Uses the silhouette including the white edge, so the shadow starts from the rim that is
    // actually visible.
    DrawShadow(
        c, f, [&](V2 p) { return burst(p) - 5; }, Hex(0x050A24, 0.35f), 6, V2(0, 6));
    c.FillColor(
        f, [&](V2 p) { return burst(p) - 5; }, kWhite);
    c.Fill(f, burst, [&](V2 p) { return Mix(look.burstIn, look.burstOut, Clamp01(Len(p) / 112)); });
    // Rays of lighter tone inside the burst.
    c.Fill(
        f, [&](V2 p) { return Intersect(burst(p) + 10, SdStar(Rot(p, 0.1f), 200, 8, 7.8f)); },
        [](V2 p) { return WithAlpha(kWhite, 0.22f * (1 - Clamp01(Len(p) / 120))); }, 3.0f);

    // Ribbon: tails behind, then the band with a white edge.
    const float bandHalfW = w - 66, bandHalfH = 40, bandY = -6;
    for (float s : {-1.0f, 1.0f}) {
        // The inner end starts 30 px inside the band's end, so no gap can show once the band
        // covers it. The middle point is the notch, 24 px in from the outer corners.
        std::vector<V2> tail = {{s * (bandHalfW - 30), bandY + 14},
                                {s * (w - 6), bandY + 14},
                                {s * (w - 30), bandY - 16},
                                {s * (w - 6), bandY - 46},
                                {s * (bandHalfW - 30), bandY - 46}};
        // White first, grown by 5 px, then the tail at its true size: the difference is the
        // border.
        c.FillColor(
            f, [=](V2 p) { return SdRoundPolygon(p, tail, 3.0f) - 5; }, kWhite);
        c.FillColor(
            f, [=](V2 p) { return SdRoundPolygon(p, tail, 3.0f); }, look.tail);
        std::vector<V2> fold = {{s * (bandHalfW - 30), bandY - bandHalfH - 6},
                                {s * bandHalfW, bandY - bandHalfH - 6},
                                {s * bandHalfW, bandY - bandHalfH + 12}};
        c.FillColor(
            f, [=](V2 p) { return SdPolygon(p, fold); }, look.tailFold);
    }
    auto band = [=](V2 p) { return SdRoundBox(p - V2(0, bandY), V2(bandHalfW, bandHalfH), 18); };
    // The band and its white edge come after the tails and folds, because they must lie in front
    // of them.
    c.FillColor(
        f, [&](V2 p) { return band(p) - 5; }, kWhite);
    c.Fill(f, band, VGrad(look.bandTop, look.bandBottom, bandY + bandHalfH, bandY - bandHalfH));
    c.Fill(
        f, [=](V2 p) { return SdRoundBox(p - V2(0, bandY + 22), V2(bandHalfW - 16, 10), 10); },
        [](V2) { return WithAlpha(kWhite, 0.3f); }, 2.0f);

    // A few sparkles around the burst.
    const V2 spots[] = {{-150, 88}, {156, 84}, {-118, -96}, {128, -98}, {-196, 42}, {200, 34}};
    const float sizes[] = {18, 15, 12, 14, 9, 10};
    // The spots and sizes are paired by index, so a new sparkle needs an entry in both arrays and
    // a higher bound here.
    for (int i = 0; i < 6; ++i) {
        V2 at = spots[i];
        float r = sizes[i];
        // The box limits the work to a few pixels around the sparkle instead of the whole canvas.
        // It can be as tight as r because Fill adds a margin for the soft edge.
        c.FillColor(
            f, [=](V2 p) { return SdStar(p - at, r, 4, 2.15f); }, kWhite, 1.0f, at - V2(r, r),
            at + V2(r, r));
    }
}

void DrawNight(Canvas& c) {
    Frame f = PixelFrame(c);
    float h = c.height() * 0.5f;
    Ramp sky({{0.0f, Hex(0x060B26)},
              {0.45f, Hex(0x0E1A4D)},
              {0.8f, Hex(0x182463)},
              {1.0f, Hex(0x241E66)}});
    // A constant, hugely negative distance counts as inside everywhere, so every pixel is painted.
    // This opaque base keeps the final alpha at 1 whatever is blended on top.
    c.Fill(
        f, [](V2) { return -1e6f; }, [&](V2 p) { return sky(Clamp01((h - p.y) / (2 * h))); });
    // Soft glow behind where the board sits.
    c.Fill(
        f, [](V2) { return -1e6f; },
        [](V2 p) {
            // Scaling y by 0.8 stretches the glow vertically: d reaches 1 at 900 px sideways but
            // 1125 px up or down. There the exponential has dropped to about 5 percent of its
            // peak.
            float d = Len({p.x, (p.y + 60) * 0.8f}) / 900;
            return WithAlpha(Hex(0x3A63C8), 0.22f * std::exp(-d * d * 3));
        });
    // The fixed seed gives the same number sequence on every run. All stars and twinkles draw from
    // this one generator, so adding or removing a call moves everything after it.
    Lcg rng(7);
    // Faint stars, denser towards the top.
    for (int i = 0; i < 260; ++i) {
        // The power pushes values towards 0, which is the top. A draw of 0.5 becomes about 0.33,
        // so half of the stars are expected in the upper third.
        V2 at(rng.Uniform(-540, 540), h - 2 * h * std::pow(rng.Uniform(0, 1), 1.6f));
        float r = rng.Uniform(0.7f, 2.1f);
        // The second factor dims stars by height, from full strength at the top to 0.45 at the
        // bottom.
        float a = rng.Uniform(0.18f, 0.7f) * (0.45f + 0.55f * Clamp01((at.y + h) / (2 * h)));
        Rgba col = Mix(Hex(0xFFFFFF), Hex(0xB9CCFF), rng.Uniform(0, 1));
        // The largest star, radius 2.1 plus its soft edge, fits in the 4 px box. Without the box
        // each of the 260 stars would visit the full canvas.
        c.FillColor(
            f, [=](V2 p) { return SdCircle(p - at, r); }, WithAlpha(col, a), 1.5f, at - V2(4, 4),
            at + V2(4, 4));
    }
    // A handful of brighter twinkles: a glow, a thin cross flare and a bright core.
    for (int i = 0; i < 12; ++i) {
        V2 at(rng.Uniform(-500, 500), rng.Uniform(-h * 0.6f, h - 40));
        float r = rng.Uniform(9, 16);
        V2 box = V2(r * 2, r * 2);
        c.Fill(
            f, [=](V2 p) { return SdCircle(p - at, r * 1.2f); },
            [=](V2 p) {
                // Runs from 0 at the centre to 1 at the rim, so the squared falloff reaches zero
                // there and the disc shows no edge.
                float d = Len(p - at) / (r * 1.2f);
                return WithAlpha(Hex(0xAFC6FF), 0.22f * (1 - d) * (1 - d));
            },
            1.0f, at - box, at + box);
        c.Fill(
            f,
            [=](V2 p) {
                // Two crossed ellipses, each 9 percent as thick as it is long.
                return Union(SdEllipse(p - at, V2(r, r * 0.09f)),
                             SdEllipse(p - at, V2(r * 0.09f, r)));
            },
            [=](V2 p) { return WithAlpha(kWhite, 0.7f * (1 - Clamp01(Len(p - at) / r))); }, 1.0f,
            at - box, at + box);
        c.FillColor(
            f, [=](V2 p) { return SdCircle(p - at, 1.8f); }, Hex(0xFFFFFF, 0.9f), 1.5f, at - box,
            at + box);
    }
}

}  // namespace

// Appends one entry per sprite to the caller's list. The sizes matter to the drawing code, since
// several radii and offsets are fixed pixel values chosen for them.
void AddWidgetSprites(std::vector<SpriteDef>& out) {
    // A wrapper without captures supplies the palette and radius, so both rectangular buttons
    // share DrawButton and differ only in colour.
    out.push_back(
        {"btn_primary", 256, 128, [](Canvas& c) {
             DrawButton(c, {Hex(0xFFB54A), Hex(0xFF7417), Hex(0xC9500A), Hex(0xA63E06, 0.6f)}, 48);
         }});
    out.push_back(
        {"btn_secondary", 256, 128, [](Canvas& c) {
             DrawButton(c, {Hex(0x5FE6D6), Hex(0x17A9A2), Hex(0x0C7A7A), Hex(0x075E62, 0.6f)}, 48);
         }});
    out.push_back({"btn_round", 192, 192, DrawRoundButton});
    out.push_back({"panel_card", 256, 256, DrawCard});
    out.push_back({"panel_header", 512, 128, DrawHeader});
    out.push_back({"bar_bg", 256, 64, DrawBarBg});
    out.push_back({"bar_fill", 256, 64, DrawBarFill});
    // One opaque black pixel; the constant negative distance gives it full coverage.
    out.push_back({"dim", 1, 1, [](Canvas& c) {
                       c.FillColor(
                           PixelFrame(c), [](V2) { return -1e6f; }, kBlack);
                   }});
    // The three badges share DrawBadge and differ only in their six colours, listed in BadgeLook
    // order.
    out.push_back({"badge_good", 512, 256, [](Canvas& c) {
                       DrawBadge(c, {Hex(0xF4FFB0), Hex(0x9BE85A), Hex(0x62D85A), Hex(0x1E9A3C),
                                     Hex(0x187A32), Hex(0x0C4A1C)});
                   }});
    out.push_back({"badge_great", 512, 256, [](Canvas& c) {
                       DrawBadge(c, {Hex(0xE0F6FF), Hex(0x6CC6FF), Hex(0x4AA8FF), Hex(0x1A52D0),
                                     Hex(0x1640A0), Hex(0x0A2060)});
                   }});
    out.push_back({"badge_excellent", 512, 256, [](Canvas& c) {
                       DrawBadge(c, {Hex(0xFFF8C0), Hex(0xFFC21E), Hex(0xB468FF), Hex(0x6420C8),
                                     Hex(0x4E1A9A), Hex(0x2A0A5C)});
                   }});
    out.push_back({"bg_night", 1080, 1920, DrawNight, true});
    out.push_back({"board_frame", 256, 256, DrawBoardFrame});
}
