// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

// Fits the fixed-size canvas into a window of any shape: the largest uniform scale that shows
// the whole canvas, centred, with bars on the two sides that are left over (letterboxing).
//
// Three spaces are involved:
//   canvas   - canvas units, origin at the canvas centre, +Y up (what Input and the game use);
//   window   - the window's own points, origin top-left, +Y down (what mouse events report);
//   drawable - the renderer's pixels, origin top-left, +Y down. On a high-DPI display a
//              window point covers several drawable pixels, so the two are kept apart.
class CanvasFit {
  public:
    CanvasFit() = default;
    // Sizes of the window (points) and of its drawable (pixels); a drawable size of 0 means
    // "same as the window". Sizes under 1 are taken as 1 so the mapping stays invertible.
    CanvasFit(int windowW, int windowH, int drawableW = 0, int drawableH = 0,
              float canvasW = 1080.0f, float canvasH = 1920.0f);

    // Drawable pixels per canvas unit.
    float scale() const { return scale_; }
    // Drawable pixels per window point on each axis (1 without high-DPI).
    float pixelRatioX() const { return ratioX_; }
    float pixelRatioY() const { return ratioY_; }
    // The canvas area in drawable pixels: top-left corner and size. Outside it are the bars.
    float viewportX() const { return offX_; }
    float viewportY() const { return offY_; }
    float viewportW() const { return canvasW_ * scale_; }
    float viewportH() const { return canvasH_ * scale_; }
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }

    Vec2 CanvasToDrawable(Vec2 canvas) const;
    Vec2 DrawableToCanvas(Vec2 drawable) const;
    Vec2 WindowToCanvas(Vec2 window) const;
    Vec2 CanvasToWindow(Vec2 canvas) const;
    // Whether a canvas point lies on the canvas (not on a bar).
    bool OnCanvas(Vec2 canvas) const;

  private:
    float canvasW_ = 1080.0f, canvasH_ = 1920.0f;
    int drawableW_ = 1080, drawableH_ = 1920;
    float ratioX_ = 1, ratioY_ = 1;
    float scale_ = 1;
    float offX_ = 0, offY_ = 0;
};
