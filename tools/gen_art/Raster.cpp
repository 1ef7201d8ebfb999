// SPDX-License-Identifier: MIT
#include "Raster.h"

// Evaluates colour ramps and carries out the whole-canvas steps of the rasteriser: bounding the
// pixels to visit, layering, blurring, recolouring and 8-bit export. Canvas pixels stay
// premultiplied floats throughout, which lets blurring and layering treat colour and alpha alike;
// only ToRgba8 divides the alpha back out. Ramps need at least one stop, in ascending order,
// because the first stop at or above t ends the search.
Rgba Ramp::operator()(float t) const {
    if (t <= stops_.front().first) return stops_.front().second;
    for (size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].first) {
            const auto& [t0, c0] = stops_[i - 1];
            const auto& [t1, c1] = stops_[i];
            // With stops at 0.45 and 1, t = 0.6 mixes at about 0.27. The lower bound avoids
            // dividing by zero if two stops coincide.
            return Mix(c0, c1, (t - t0) / std::max(1e-6f, t1 - t0));
        }
    }
    return stops_.back().second;
}

void Canvas::PixelBox(const Frame& f, V2 lo, V2 hi, float soft, int& x0, int& y0, int& x1,
                      int& y1) const {
    // The y axis flips between the spaces, so lo.y becomes the larger pixel row; hence the min and
    // max below.
    V2 a = f.ToPixel(lo), b = f.ToPixel(hi);
    float pad = soft + 2;
    // Clamps before converting, because the default limits of 1e9 units, once scaled, may not fit
    // in an int.
    auto clampTo = [](float v, int n) { return int(std::clamp(v, 0.0f, float(n))); };
    x0 = clampTo(std::floor(std::min(a.x, b.x) - pad), w_);
    x1 = clampTo(std::ceil(std::max(a.x, b.x) + pad), w_);
    y0 = clampTo(std::floor(std::min(a.y, b.y) - pad), h_);
    y1 = clampTo(std::ceil(std::max(a.y, b.y) + pad), h_);
}

void Canvas::Over(const Canvas& layer, float opacity, int dx, int dy) {
    for (int y = 0; y < h_; ++y) {
        int sy = y - dy;
        if (sy < 0 || sy >= layer.h_) continue;
        for (int x = 0; x < w_; ++x) {
            int sx = x - dx;
            if (sx < 0 || sx >= layer.w_) continue;
            const float* s = layer.at(sx, sy);
            float* d = at(x, y);
            float a = s[3] * opacity;
            // The layer's colour already contains its alpha, so it is scaled by opacity alone and
            // not by a.
            for (int k = 0; k < 3; ++k) d[k] = s[k] * opacity + d[k] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
    }
}

namespace {
// One box pass along a line of `n` premultiplied pixels spaced `stride` floats apart;
// pixels outside count as transparent.
void BoxLine(float* base, int n, size_t stride, int r, std::vector<float>& tmp) {
    // Results go to a separate buffer because the running sum still has to subtract original
    // pixels.
    tmp.assign(size_t(n) * 4, 0.0f);
    float acc[4] = {0, 0, 0, 0};
    float inv = 1.0f / float(2 * r + 1);
    for (int i = -r; i <= r; ++i)
        if (i >= 0 && i < n)
            for (int k = 0; k < 4; ++k) acc[k] += base[size_t(i) * stride + k];
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 4; ++k) tmp[size_t(i) * 4 + k] = acc[k] * inv;
        // Slides the window by one. With r = 1 and i = 2 it held pixels 1 to 3, so pixel 4 enters
        // and pixel 1 leaves. The cost per pixel does not depend on r.
        int add = i + r + 1, sub = i - r;
        if (add < n)
            for (int k = 0; k < 4; ++k) acc[k] += base[size_t(add) * stride + k];
        if (sub >= 0)
            for (int k = 0; k < 4; ++k) acc[k] -= base[size_t(sub) * stride + k];
    }
    // Repeated adding and subtracting can leave tiny negative values, which are cut to zero.
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            base[size_t(i) * stride + k] = std::max(0.0f, tmp[size_t(i) * 4 + k]);
}
}  // namespace

void Canvas::Blur(float radius) {
    // Three box passes of this radius approximate a gaussian with sigma ~ radius.
    int r = std::max(1, int(std::lround(radius * 0.9f)));
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        // Rows use a stride of 4 floats and columns a full row of them, so one routine blurs both
        // directions.
        for (int y = 0; y < h_; ++y) BoxLine(at(0, y), w_, 4, r, tmp);
        for (int x = 0; x < w_; ++x) BoxLine(at(x, 0), h_, size_t(w_) * 4, r, tmp);
    }
}

void Canvas::Recolor(Rgba c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3] * c.a;
        px_[i] = c.r * a;
        px_[i + 1] = c.g * a;
        px_[i + 2] = c.b * a;
        px_[i + 3] = a;
    }
}

std::vector<uint8_t> Canvas::ToRgba8(bool dither) const {
    static const float kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint8_t> out(px_.size());
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float* p = at(x, y);
            uint8_t* o = &out[(size_t(y) * w_ + x) * 4];
            float a = Clamp01(p[3]);
            // The offset stays between about -0.47 and 0.47 of an 8-bit step, so it only changes
            // which way a value rounds.
            float off = dither ? (kBayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f : 0.0f;
            for (int k = 0; k < 3; ++k) {
                // Nearly transparent pixels become black, which avoids dividing by zero.
                float v = a > 1e-6f ? Clamp01(p[k] / a) : 0.0f;
                o[k] = uint8_t(std::clamp(std::floor(v * 255.0f + 0.5f + off), 0.0f, 255.0f));
            }
            // Alpha is rounded without the dither offset.
            o[3] = uint8_t(std::floor(a * 255.0f + 0.5f));
        }
    return out;
}
