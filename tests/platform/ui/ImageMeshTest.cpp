// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ImageMesh.h"

namespace {
using FM = Image::FillMethod;
const Color kWhite{1, 1, 1, 1};

float maxX(const ImageMesh& m) {
    float v = -1e9f;
    for (auto& x : m.vertices) v = std::max(v, x.pos.x);
    return v;
}

TEST(ImageMesh, LinearFillsKeepTheirPartAndItsTexture) {
    LocalRect r{-100, -50, 200, 100};
    ImageMesh h;
    h.AddFilled(r, FM::Horizontal, 0.25f, kWhite);
    EXPECT_NEAR(h.Area(), 5000, 1e-2f);
    EXPECT_NEAR(maxX(h), -50, 1e-4f);
    for (auto& v : h.vertices) EXPECT_LE(v.uv.x, 0.25f + 1e-6f);

    ImageMesh vert;
    vert.AddFilled(r, FM::Vertical, 0.3f, kWhite);
    EXPECT_NEAR(vert.Area(), 6000, 1e-2f);
    for (auto& v : vert.vertices) {
        EXPECT_LE(v.pos.y, -50 + 30 + 1e-4f);  // the bottom part
        EXPECT_GE(v.uv.y, 0.7f - 1e-6f);       // which is the texture's lower part
    }

    for (float empty : {0.0f, -1.0f}) {
        ImageMesh m;
        m.AddFilled(r, FM::Horizontal, empty, kWhite);
        EXPECT_TRUE(m.empty());
    }
    ImageMesh over;
    over.AddFilled(r, FM::Vertical, 3.0f, kWhite);
    EXPECT_NEAR(over.Area(), 20000, 1e-2f);
}

struct RadialCase {
    float amount;
    float areaFraction;
};
class RadialFill : public ::testing::TestWithParam<RadialCase> {};

// At multiples of 1/8 the pie reaches a corner or an edge's middle, so its area is exact.
TEST_P(RadialFill, CoversItsShareOfAnyRectangle) {
    for (LocalRect r : {LocalRect{-64, -64, 128, 128}, LocalRect{0, 0, 300, 90}}) {
        ImageMesh m;
        m.AddFilled(r, FM::Radial360, GetParam().amount, kWhite);
        EXPECT_NEAR(m.Area(), GetParam().areaFraction * r.w * r.h, r.w * r.h * 1e-4f)
            << "amount " << GetParam().amount << " on " << r.w << "x" << r.h;
    }
}
INSTANTIATE_TEST_SUITE_P(Amounts, RadialFill,
                         ::testing::Values(RadialCase{0.0f, 0}, RadialCase{0.125f, 0.125f},
                                           RadialCase{0.25f, 0.25f}, RadialCase{0.5f, 0.5f},
                                           RadialCase{0.75f, 0.75f}, RadialCase{0.875f, 0.875f},
                                           RadialCase{1.0f, 1.0f}));

TEST(ImageMesh, RadialFillRunsClockwiseFromTheTop) {
    LocalRect r{-50, -50, 100, 100};
    ImageMesh quarter;
    quarter.AddFilled(r, FM::Radial360, 0.25f, kWhite);
    for (auto& v : quarter.vertices) {
        EXPECT_GE(v.pos.x, -1e-4f);
        EXPECT_GE(v.pos.y, -1e-4f);
    }
    ImageMesh m;
    m.AddFilled(r, FM::Radial360, 0.6f, kWhite);
    EXPECT_GT(m.Area(), 5000);
    EXPECT_LT(m.Area(), 6250);
    // Its texture coordinates follow the positions: the centre samples the texture's centre.
    EXPECT_EQ(m.vertices[0].pos, (Vec2{0, 0}));
    EXPECT_NEAR(m.vertices[0].uv.x, 0.5f, 1e-6f);
    EXPECT_NEAR(m.vertices[0].uv.y, 0.5f, 1e-6f);
}

TEST(ImageMesh, NineSliceKeepsCornersAndShrinksBordersThatDoNotFit) {
    ImageMesh m;
    m.AddSliced({0, 0, 300, 100}, 40, {0.25f, 0.25f}, FM::None, 1, kWhite);
    EXPECT_EQ(m.indices.size(), 9u * 6u);
    EXPECT_NEAR(m.Area(), 30000, 1e-2f);
    // The corner slice at the top-left spans 40 units and a quarter of the texture.
    bool found = false;
    for (auto& v : m.vertices)
        if (std::fabs(v.pos.x - 40) < 1e-4f && std::fabs(v.pos.y - 60) < 1e-4f) {
            found = true;
            EXPECT_NEAR(v.uv.x, 0.25f, 1e-6f);
            EXPECT_NEAR(v.uv.y, 0.25f, 1e-6f);
        }
    EXPECT_TRUE(found);

    // 60 x 60 with a border of 40: the border shrinks to 30 and its texture share alike;
    // the middle slices vanish.
    ImageMesh small;
    small.AddSliced({0, 0, 60, 60}, 40, {0.25f, 0.25f}, FM::None, 1, kWhite);
    EXPECT_NEAR(small.Area(), 3600, 1e-2f);
    EXPECT_EQ(small.indices.size(), 4u * 6u);
    // Where the two corners meet, the left one ends and the right one starts on its share.
    for (auto& v : small.vertices) {
        if (std::fabs(v.pos.x - 30) < 1e-4f) {
            EXPECT_TRUE(std::fabs(v.uv.x - 0.1875f) < 1e-6f || std::fabs(v.uv.x - 0.8125f) < 1e-6f)
                << v.uv.x;
        }
    }
}

TEST(ImageMesh, NineSliceHonoursLinearFills) {
    ImageMesh m;
    m.AddSliced({0, 0, 300, 100}, 40, {0.25f, 0.25f}, FM::Horizontal, 0.5f, kWhite);
    EXPECT_NEAR(m.Area(), 15000, 1e-2f);
    EXPECT_NEAR(maxX(m), 150, 1e-4f);
    // The clipped middle slice ends half-way through the texture's middle part.
    for (auto& v : m.vertices)
        if (std::fabs(v.pos.x - 150) < 1e-4f) {
            EXPECT_NEAR(v.uv.x, 0.25f + 0.5f * (110.0f / 220.0f), 1e-5f);
        }
    ImageMesh tiny;
    tiny.AddSliced({0, 0, 300, 100}, 40, {0.25f, 0.25f}, FM::Vertical, 0.2f, kWhite);
    EXPECT_NEAR(tiny.Area(), 6000, 1e-2f);
}

TEST(ImageMesh, SpotlightLeavesARoundOpening) {
    LocalRect canvas{-540, -960, 1080, 1920};
    ImageMesh m;
    m.AddSpotlight(canvas, {100, 200}, 150, 0.01f, Color{0, 0, 0, 0.7f});
    float hole = 3.14159265f * 150 * 150;
    EXPECT_NEAR(m.Area(), 1080 * 1920 - hole, hole * 0.01f);
    for (auto& v : m.vertices) {
        float d = Vec2::Distance(v.pos, {100, 200});
        EXPECT_TRUE(canvas.Contains(v.pos)) << v.pos.x << "," << v.pos.y;
        EXPECT_GE(d, 149.9f) << "a vertex inside the opening";
        if (d > 151) {
            EXPECT_NEAR(v.color.a, 0.7f, 1e-5f);
        }
    }
}

TEST(ImageMesh, SpotlightEdgeFadesAndLargeOpeningsUncoverAll) {
    LocalRect r{-100, -100, 200, 200};
    ImageMesh soft;
    soft.AddSpotlight(r, {0, 0}, 40, 20, kWhite);
    bool sawClear = false, sawFull = false;
    for (auto& v : soft.vertices) {
        float d = Vec2::Distance(v.pos, {0, 0});
        if (std::fabs(d - 40) < 1e-3f) sawClear |= v.color.a < 1e-4f;
        if (d >= 60 - 1e-3f) sawFull |= v.color.a > 0.999f;
    }
    EXPECT_TRUE(sawClear && sawFull);

    // An opening wider than the rectangle leaves nothing covered.
    ImageMesh open;
    open.AddSpotlight(r, {0, 0}, 500, 10, kWhite);
    EXPECT_NEAR(open.Area(), 0, 1e-2f);

    // A centre off the rectangle still fades by distance.
    ImageMesh off;
    off.AddSpotlight(r, {150, 0}, 60, 10, kWhite);
    EXPECT_NEAR(off.Area(), 200 * 200, 200 * 200 * 1e-4f);
    for (auto& v : off.vertices)
        if (Vec2::Distance(v.pos, {150, 0}) < 60) {
            EXPECT_LT(v.color.a, 1e-4f);
        }
}

TEST(ImageMesh, TransformCarriesEveryVertex) {
    ImageMesh m;
    m.AddQuad({0, 0, 10, 20}, {0, 0}, {1, 1}, kWhite);
    m.Transform(Affine2::FromTRS({5, 5}, 90, {2, 1}));
    // (10, 0) scaled to (20, 0), turned to (0, 20), moved to (5, 25).
    bool found = false;
    for (auto& v : m.vertices) found |= Vec2::Distance(v.pos, {5, 25}) < 1e-4f;
    EXPECT_TRUE(found);
    EXPECT_NEAR(m.Area(), 400, 1e-3f);
}
}  // namespace
