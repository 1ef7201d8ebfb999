// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

// Fits the canvas into a window. The game's canvas takes the window's own shape (`Shape`):
// the reference (1080 x 1920 portrait, 1920 x 1080 landscape) scaled to fit and extended along
// the other axis, so it fills the window with no bars. A canvas of a given size that is not
// the window's shape is shown whole at the largest uniform scale, centred, with bars on the
// sides left over (what tests of the mapping use).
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
    // "same as the window"; a canvas size of 0 means the window's shape. Sizes under 1 are
    // taken as 1 so the mapping stays invertible.
    CanvasFit(int windowW, int windowH, int drawableW = 0, int drawableH = 0, float canvasW = 0,
              float canvasH = 0);

    // The canvas of a window of w x h points, in canvas units: portrait (w <= h) keeps the
    // 1080 x 1920 reference whole, landscape the 1920 x 1080 one, and the other axis grows.
    static Vec2 Shape(float w, float h);
    float canvasWidth() const { return canvasW_; }
    float canvasHeight() const { return canvasH_; }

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
