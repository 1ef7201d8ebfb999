// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/CanvasFit.h"

namespace {
struct FitCase {
    int ww, wh;    // window points
    int dw, dh;    // drawable pixels (0: same as window)
    float scale;   // drawable pixels per canvas unit
    float vx, vy;  // viewport's top-left in drawable pixels
};

class CanvasFitCases : public ::testing::TestWithParam<FitCase> {};

// A canvas of a fixed size that is not the window's shape is shown whole, between bars.
TEST_P(CanvasFitCases, LetterboxesAndMapsBothWays) {
    const FitCase& c = GetParam();
    CanvasFit fit(c.ww, c.wh, c.dw, c.dh, 1080, 1920);
    EXPECT_NEAR(fit.scale(), c.scale, 1e-4f);
    EXPECT_NEAR(fit.viewportX(), c.vx, 1e-3f);
    EXPECT_NEAR(fit.viewportY(), c.vy, 1e-3f);
    int dw = c.dw ? c.dw : c.ww, dh = c.dh ? c.dh : c.wh;
    // The bars are equal on both sides and the canvas keeps its 9:16 shape.
    EXPECT_NEAR(fit.viewportX() * 2 + fit.viewportW(), static_cast<float>(dw), 1e-2f);
    EXPECT_NEAR(fit.viewportY() * 2 + fit.viewportH(), static_cast<float>(dh), 1e-2f);
    EXPECT_NEAR(fit.viewportW() / fit.viewportH(), 1080.0f / 1920.0f, 1e-4f);

    // Canvas corners land on the viewport's corners: top-left is (-540, 960) with +Y up.
    Vec2 tl = fit.CanvasToDrawable({-540, 960});
    EXPECT_NEAR(tl.x, c.vx, 1e-3f);
    EXPECT_NEAR(tl.y, c.vy, 1e-3f);
    Vec2 br = fit.CanvasToDrawable({540, -960});
    EXPECT_NEAR(br.x, c.vx + fit.viewportW(), 1e-2f);
    EXPECT_NEAR(br.y, c.vy + fit.viewportH(), 1e-2f);

    // Window points and canvas points round-trip, including points on the bars.
    for (Vec2 p : {Vec2{0, 0}, Vec2{123.5f, -700}, Vec2{-540, 960}, Vec2{800, 1200}}) {
        Vec2 back = fit.WindowToCanvas(fit.CanvasToWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
    // The window's centre is the canvas's origin.
    Vec2 centre = fit.WindowToCanvas({c.ww * 0.5f, c.wh * 0.5f});
    EXPECT_NEAR(centre.x, 0, 1e-2f);
    EXPECT_NEAR(centre.y, 0, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasFitCases,
    ::testing::Values(FitCase{540, 960, 0, 0, 0.5f, 0, 0},             // exact shape, no bars
                      FitCase{1080, 1920, 0, 0, 1.0f, 0, 0},           // reference size
                      FitCase{1000, 960, 0, 0, 0.5f, 230, 0},          // wide: bars left/right
                      FitCase{1920, 1080, 0, 0, 0.5625f, 656.25f, 0},  // landscape monitor
                      FitCase{540, 1200, 0, 0, 0.5f, 0, 120},          // tall: bars top/bottom
                      FitCase{540, 960, 1080, 1920, 1.0f, 0, 0},       // high-DPI, 2x
                      FitCase{1000, 960, 2000, 1920, 1.0f, 460, 0}));  // high-DPI with bars

TEST(CanvasFit, HighDpiWindowPointsCoverSeveralPixels) {
    CanvasFit fit(540, 960, 1080, 1920);
    EXPECT_FLOAT_EQ(fit.pixelRatioX(), 2.0f);
    EXPECT_FLOAT_EQ(fit.pixelRatioY(), 2.0f);
    // A mouse event at window point (135, 240) is a quarter in from the top-left.
    Vec2 p = fit.WindowToCanvas({135, 240});
    EXPECT_NEAR(p.x, -270, 1e-3f);
    EXPECT_NEAR(p.y, 480, 1e-3f);
    // ...and the same canvas point is drawn at twice those pixel coordinates.
    Vec2 d = fit.CanvasToDrawable(p);
    EXPECT_NEAR(d.x, 270, 1e-3f);
    EXPECT_NEAR(d.y, 480, 1e-3f);
}

TEST(CanvasFit, PointsOnTheBarsAreOffTheCanvas) {
    CanvasFit fit(1000, 960, 0, 0, 1080, 1920);  // 230-pixel bars left and right
    EXPECT_FALSE(fit.OnCanvas(fit.WindowToCanvas({100, 480})));
    EXPECT_FALSE(fit.OnCanvas(fit.WindowToCanvas({900, 480})));
    EXPECT_TRUE(fit.OnCanvas(fit.WindowToCanvas({240, 480})));
    EXPECT_TRUE(fit.OnCanvas(fit.WindowToCanvas({760, 10})));
    // A click on the left bar is left of the canvas's edge, not clamped onto it.
    EXPECT_LT(fit.WindowToCanvas({100, 480}).x, -540);
}

// The game's canvas takes the window's shape: the reference of the orientation fits, the
// other axis grows, and the canvas covers the drawable exactly (no bars) at any aspect.
struct ShapeCase {
    int ww, wh;
    float cw, ch;  // canvas units
};
class CanvasShapeCases : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CanvasShapeCases, FillsTheWindowWithTheReferenceWhole) {
    const ShapeCase& c = GetParam();
    Vec2 s = CanvasFit::Shape(static_cast<float>(c.ww), static_cast<float>(c.wh));
    EXPECT_NEAR(s.x, c.cw, 0.05f);
    EXPECT_NEAR(s.y, c.ch, 0.05f);
    bool landscape = c.ww > c.wh;
    EXPECT_GE(s.x, landscape ? 1920.0f - 1e-3f : 1080.0f - 1e-3f);
    EXPECT_GE(s.y, landscape ? 1080.0f - 1e-3f : 1920.0f - 1e-3f);
    CanvasFit fit(c.ww, c.wh, c.ww * 3, c.wh * 3);
    EXPECT_NEAR(fit.viewportX(), 0, 1e-3f);
    EXPECT_NEAR(fit.viewportY(), 0, 1e-3f);
    EXPECT_NEAR(fit.viewportW(), c.ww * 3.0f, 0.05f);
    EXPECT_NEAR(fit.viewportH(), c.wh * 3.0f, 0.05f);
    // The window's corners are the canvas's corners.
    Vec2 tl = fit.WindowToCanvas({0, 0});
    EXPECT_NEAR(tl.x, -s.x / 2, 0.05f);
    EXPECT_NEAR(tl.y, s.y / 2, 0.05f);
    Vec2 br = fit.WindowToCanvas({static_cast<float>(c.ww), static_cast<float>(c.wh)});
    EXPECT_NEAR(br.x, s.x / 2, 0.05f);
    EXPECT_NEAR(br.y, -s.y / 2, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasShapeCases,
    ::testing::Values(ShapeCase{540, 960, 1080, 1920},          // the reference's shape
                      ShapeCase{390, 844, 1080, 2337.23f},      // phone: taller
                      ShapeCase{768, 1024, 1440, 1920},         // tablet: wider
                      ShapeCase{844, 390, 2337.23f, 1080},      // phone on its side
                      ShapeCase{1280, 720, 1920, 1080},         // desktop 16:9
                      ShapeCase{900, 2100, 1080, 2520},         // 9:21
                      ShapeCase{2100, 900, 2520, 1080},         // 21:9
                      ShapeCase{1000, 1000, 1920, 1920},        // square: portrait, wider
                      ShapeCase{1001, 1000, 1920, 1918.08f}));  // just wider than tall

TEST(CanvasFit, DegenerateWindowStaysFinite) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 960}, std::pair{-5, 100}}) {
        CanvasFit fit(w, h);
        Vec2 p = fit.WindowToCanvas({0, 0});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << w << "x" << h;
        EXPECT_GT(fit.scale(), 0);
    }
}
}  // namespace
