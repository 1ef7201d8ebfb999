// SPDX-License-Identifier: MIT
// The title logo: "Cluster" over "Pop" in chunky outlined lettering, the "o" of "Pop" a
// glossy ball, a few more balls bouncing around the word.
#include <memory>

#include "Art.h"
#include "Sdf.h"
#include "TextField.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const float kOutline = 15;  // dark outline around the letters, pixels
const float kEdge = 4;      // light edge outside the outline
const float kPad = kOutline + kEdge + 24;

struct Word {
    std::shared_ptr<TextField> field;
    V2 at;  // ink centre in the logo's pixel frame (y up)
    float operator()(V2 p) const { return (*field)(p - at); }
    float top() const { return at.y + field->inkHeight() * 0.5f; }
    float bottom() const { return at.y - field->inkHeight() * 0.5f; }
};

// One word: shadow, light edge, dark outline, gradient fill and gloss. `solid` is the
// word's whole silhouette (letters and anything set into them), `sdf` the letters alone.
template <class Solid, class Sdf>
void DrawLettering(Canvas& c, const Frame& f, Solid solid, Sdf sdf, float top, float bottom,
                   const Ramp& fill) {
    auto edge = [&](V2 p) { return solid(p) - kOutline - kEdge; };
    DrawShadow(c, f, edge, Hex(0x050318, 0.55f), 10, V2(0, 10));
    c.FillColor(f, edge, Hex(0xFFFFFF, 0.92f));
    c.Fill(
        f, [&](V2 p) { return sdf(p) - kOutline; },
        [&](V2 p) {
            return Mix(Hex(0x3A1F86), Hex(0x1C0F4A), Clamp01((top - p.y) / (top - bottom)));
        });
    c.Fill(f, sdf, [&](V2 p) { return fill(Clamp01((top - p.y) / (top - bottom))); });
    // Gloss over the upper part of each letter, with a gentle wave to its lower edge.
    float mid = Lerp(top, bottom, 0.46f);
    c.Fill(
        f, [&](V2 p) { return Intersect(sdf(p) + 5, mid + 6 * std::sin(p.x * 0.02f) - p.y); },
        [&](V2 p) {
            return WithAlpha(kWhite, Lerp(0.12f, 0.45f, Clamp01((p.y - mid) / (top - mid))));
        },
        2.0f);
}

void DrawLogo(Canvas& c) {
    Frame f = {{c.width() * 0.5f, c.height() * 0.5f}, 1.0f};
    Word cluster{std::make_shared<TextField>(kFont, 200, "Cluster", kPad), V2(0, 0)};
    Word pBig{std::make_shared<TextField>(kFont, 236, "P", kPad), V2(0, 0)};
    Word pSmall{std::make_shared<TextField>(kFont, 236, "p", kPad), V2(0, 0)};

    // "Cluster" on top; "P", a ball and "p" below, the ball where the "o" would be.
    cluster.at = V2(0, 122);
    const float ballR = 60, gap = 12;
    float popWidth = pBig.field->inkWidth() + 2 * (ballR + gap) + pSmall.field->inkWidth();
    float popBase = -118;  // baseline of the second line
    float left = -popWidth * 0.5f;
    pBig.at = V2(left + pBig.field->inkWidth() * 0.5f, popBase + pBig.field->inkHeight() * 0.5f);
    V2 ballAt(left + pBig.field->inkWidth() + gap + ballR, popBase + ballR);
    // "p" has a descender: align the top of its bowl with the ball's top.
    pSmall.at = V2(ballAt.x + ballR + gap + pSmall.field->inkWidth() * 0.5f,
                   ballAt.y + ballR - pSmall.field->inkHeight() * 0.5f);

    auto pop = [&](V2 p) { return Union(pBig(p), pSmall(p)); };
    auto popSolid = [&](V2 p) { return Union(pop(p), SdCircle(p - ballAt, ballR)); };

    Ramp gold({{0.0f, Hex(0xFFFBD2)}, {0.45f, Hex(0xFFD43A)}, {1.0f, Hex(0xFF8A12)}});
    Ramp pink({{0.0f, Hex(0xFFE0F4)}, {0.45f, Hex(0xFF62B8)}, {1.0f, Hex(0xD3167A)}});
    DrawLettering(c, f, cluster, cluster, cluster.top(), cluster.bottom(), gold);
    DrawLettering(c, f, popSolid, pop, pBig.top(), pSmall.bottom(), pink);

    // The ball in "Pop", outlined like the letters.
    c.FillColor(
        f, [&](V2 p) { return SdCircle(p - ballAt, ballR + kOutline); }, Hex(0x24135C));
    DrawBall(c, {f.ToPixel(ballAt), ballR}, BallColor::Blue);

    // Balls bouncing around the words.
    struct Deco {
        V2 at;
        float r;
        BallColor color;
    };
    const Deco decos[] = {
        {{-410, -40}, 46, BallColor::Red},     {{-350, -170}, 36, BallColor::Yellow},
        {{-455, -150}, 26, BallColor::Purple}, {{405, -50}, 48, BallColor::Green},
        {{352, -178}, 34, BallColor::Purple},  {{460, -165}, 24, BallColor::Yellow},
        {{455, 180}, 30, BallColor::Red},      {{-452, 182}, 28, BallColor::Blue}};
    for (const Deco& d : decos) {
        DrawShadow(
            c, f, [&](V2 p) { return SdCircle(p - d.at, d.r + 5); }, Hex(0x050318, 0.5f), 6,
            V2(0, 6));
        c.FillColor(
            f, [&](V2 p) { return SdCircle(p - d.at, d.r + 5); }, Hex(0xFFFFFF, 0.9f));
        DrawBall(c, {f.ToPixel(d.at), d.r}, d.color);
    }
}

}  // namespace

void AddLogoSprite(std::vector<SpriteDef>& out) {
    out.push_back({"logo", 1024, 512, DrawLogo});
}
