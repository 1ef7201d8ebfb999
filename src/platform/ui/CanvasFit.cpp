// SPDX-License-Identifier: MIT
#include "platform/ui/CanvasFit.h"

#include <algorithm>

// Converts points between window points, drawable pixels and canvas units using one uniform scale
// and a centring offset, both computed once in the constructor. Window conversions pass through
// drawable space, where the pixel ratios apply, and canvas Y is flipped on the way. Shape supplies
// the canvas size when either canvas dimension given is not positive.
CanvasFit::CanvasFit(int windowW, int windowH, int drawableW, int drawableH, float canvasW,
                     float canvasH) {
    windowW = std::max(windowW, 1);
    windowH = std::max(windowH, 1);
    if (canvasW <= 0 || canvasH <= 0) {
        Vec2 s = Shape(static_cast<float>(windowW), static_cast<float>(windowH));
        canvasW = s.x, canvasH = s.y;
    }
    canvasW_ = std::max(canvasW, 1.0f);
    canvasH_ = std::max(canvasH, 1.0f);
    drawableW_ = drawableW > 0 ? drawableW : windowW;
    drawableH_ = drawableH > 0 ? drawableH : windowH;
    ratioX_ = static_cast<float>(drawableW_) / static_cast<float>(windowW);
    ratioY_ = static_cast<float>(drawableH_) / static_cast<float>(windowH);
    // The smaller ratio keeps the whole canvas visible. A 1080 x 1920 canvas in a 1080 x 2400
    // drawable gets scale 1 and offY_ 240.
    scale_ = std::min(drawableW_ / canvasW_, drawableH_ / canvasH_);
    offX_ = (drawableW_ - canvasW_ * scale_) * 0.5f;
    offY_ = (drawableH_ - canvasH_ * scale_) * 0.5f;
}

Vec2 CanvasFit::CanvasToDrawable(Vec2 c) const {
    return {offX_ + (c.x + canvasW_ * 0.5f) * scale_, offY_ + (canvasH_ * 0.5f - c.y) * scale_};
}

Vec2 CanvasFit::DrawableToCanvas(Vec2 d) const {
    return {(d.x - offX_) / scale_ - canvasW_ * 0.5f, canvasH_ * 0.5f - (d.y - offY_) / scale_};
}

Vec2 CanvasFit::WindowToCanvas(Vec2 w) const {
    return DrawableToCanvas({w.x * ratioX_, w.y * ratioY_});
}

Vec2 CanvasFit::CanvasToWindow(Vec2 c) const {
    Vec2 d = CanvasToDrawable(c);
    return {d.x / ratioX_, d.y / ratioY_};
}

bool CanvasFit::OnCanvas(Vec2 c) const {
    return c.x >= -canvasW_ * 0.5f && c.x <= canvasW_ * 0.5f && c.y >= -canvasH_ * 0.5f &&
           c.y <= canvasH_ * 0.5f;
}

Vec2 CanvasFit::Shape(float w, float h) {
    w = std::max(w, 1.0f);
    h = std::max(h, 1.0f);
    bool landscape = w > h;
    float refW = landscape ? 1920.0f : 1080.0f, refH = landscape ? 1080.0f : 1920.0f;
    // A 540 x 1200 window gives min(0.5, 0.625) = 0.5, so the canvas is 1080 x 2400.
    float k = std::min(w / refW, h / refH);
    // The reference's own axis stays exact; the other one takes the window's shape.
    if (w / refW <= h / refH) return {refW, h / k};
    return {w / k, refH};
}
