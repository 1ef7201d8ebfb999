// SPDX-License-Identifier: MIT
#pragma once
// A tiny software rasteriser for the sprite generator: shapes are signed distance functions,
// anti-aliased from the distance itself, composited premultiplied in float.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr float kPi = 3.14159265358979f;

struct V2 {
    float x = 0, y = 0;
    constexpr V2() = default;
    constexpr V2(float x_, float y_) : x(x_), y(y_) {}
    V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
    V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
    V2 operator*(float s) const { return {x * s, y * s}; }
    V2 operator/(float s) const { return {x / s, y / s}; }
    V2 operator-() const { return {-x, -y}; }
};
inline float Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Cross(V2 a, V2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float Len(V2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
inline V2 Abs(V2 a) {
    return {std::fabs(a.x), std::fabs(a.y)};
}
inline V2 Rot(V2 p, float angle) {  // counter-clockwise, y up
    float c = std::cos(angle), s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Straight-alpha colour, sRGB components 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
constexpr Rgba Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline Rgba WithAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}
inline Rgba Scale(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
const Rgba kWhite = {1, 1, 1, 1};
const Rgba kBlack = {0, 0, 0, 1};

// Piecewise-linear colour ramp over 0..1.
class Ramp {
  public:
    Ramp(std::initializer_list<std::pair<float, Rgba>> stops) : stops_(stops) {}
    Rgba operator()(float t) const;

  private:
    std::vector<std::pair<float, Rgba>> stops_;
};

// Maps sprite pixels to a design space with the origin at `center` (pixels), y up, and
// `scale` pixels per unit, so shapes can be written once and drawn at any size.
struct Frame {
    V2 center;
    float scale = 1;
    V2 ToUnit(float px, float py) const {
        return {(px - center.x) / scale, (center.y - py) / scale};
    }
    V2 ToPixel(V2 u) const { return {center.x + u.x * scale, center.y - u.y * scale}; }
};

class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.0f) {}
    int width() const { return w_; }
    int height() const { return h_; }
    float* at(int x, int y) { return &px_[(size_t(y) * w_ + x) * 4]; }
    const float* at(int x, int y) const { return &px_[(size_t(y) * w_ + x) * 4]; }

    // Composites `paint` over the canvas inside the shape `sdf` (distance in units of `f`,
    // negative inside). `soft` widens the edge to that many pixels for glows and shadows.
    // Only the unit-space box [lo, hi] is visited when given.
    template <class Sdf, class Paint>
    void Fill(const Frame& f, Sdf sdf, Paint paint, float soft = 1.0f, V2 lo = {-1e9f, -1e9f},
              V2 hi = {1e9f, 1e9f}) {
        int x0, y0, x1, y1;
        PixelBox(f, lo, hi, soft, x0, y0, x1, y1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                V2 u = f.ToUnit(x + 0.5f, y + 0.5f);
                float d = sdf(u) * f.scale;
                float cov = Coverage(d, soft);
                if (cov <= 0) continue;
                Rgba c = paint(u);
                Blend(at(x, y), c, cov);
            }
        }
    }
    template <class Sdf>
    void FillColor(const Frame& f, Sdf sdf, Rgba c, float soft = 1.0f, V2 lo = {-1e9f, -1e9f},
                   V2 hi = {1e9f, 1e9f}) {
        Fill(
            f, sdf, [c](V2) { return c; }, soft, lo, hi);
    }
    // Removes coverage inside the shape (cut-outs).
    template <class Sdf>
    void Erase(const Frame& f, Sdf sdf, float soft = 1.0f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float cov = Coverage(sdf(f.ToUnit(x + 0.5f, y + 0.5f)) * f.scale, soft);
                if (cov <= 0) continue;
                float* p = at(x, y);
                for (int k = 0; k < 4; ++k) p[k] *= 1 - cov;
            }
    }
    // Multiplies every pixel by the shape's coverage (clips to it).
    template <class Sdf>
    void Clip(const Frame& f, Sdf sdf) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float cov = Coverage(sdf(f.ToUnit(x + 0.5f, y + 0.5f)) * f.scale, 1.0f);
                float* p = at(x, y);
                for (int k = 0; k < 4; ++k) p[k] *= cov;
            }
    }

    // Paints `layer` over this canvas, shifted by (dx, dy) pixels.
    void Over(const Canvas& layer, float opacity = 1.0f, int dx = 0, int dy = 0);
    // Gaussian-like blur (three box passes) of the given radius in pixels.
    void Blur(float radius);
    // Replaces colour by `c`, keeping (and scaling) alpha: turns a layer into a shadow or glow.
    void Recolor(Rgba c);
    // 8-bit straight-alpha RGBA, rounded; `dither` adds a fixed ordered pattern that hides
    // banding in large smooth gradients.
    std::vector<uint8_t> ToRgba8(bool dither = false) const;

    static float Coverage(float d, float soft) {
        if (soft <= 1.0f) return Clamp01(0.5f - d);
        return 1.0f - Smooth(-soft * 0.5f, soft * 0.5f, d);
    }
    static void Blend(float* p, Rgba c, float cov) {
        float a = c.a * cov;
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }

  private:
    void PixelBox(const Frame& f, V2 lo, V2 hi, float soft, int& x0, int& y0, int& x1,
                  int& y1) const;
    int w_, h_;
    std::vector<float> px_;
};

// Small deterministic generator for scattering stars and sparkles.
class Lcg {
  public:
    explicit Lcg(uint32_t seed) : s_(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * ((Next() >> 8) / 16777216.0f); }

  private:
    uint32_t s_;
};
