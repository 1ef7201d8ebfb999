// SPDX-License-Identifier: MIT
#pragma once
// Exact (or near-exact) 2D signed distance functions; negative inside. Most follow the
// well-known closed forms for circles, boxes, segments, polygons, stars and hearts.
#include <vector>

#include "Raster.h"

inline float SdCircle(V2 p, float r) {
    return Len(p) - r;
}

// Ellipse by scaling space: close enough to a true distance for mild aspect ratios.
inline float SdEllipse(V2 p, V2 radii) {
    float k = std::min(radii.x, radii.y);
    return (Len({p.x / radii.x, p.y / radii.y}) - 1.0f) * k;
}

inline float SdRoundBox(V2 p, V2 half, float r) {
    V2 q = Abs(p) - half + V2(r, r);
    V2 m(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    return Len(m) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Capsule around the segment a-b.
inline float SdSegment(V2 p, V2 a, V2 b, float r) {
    V2 pa = p - a, ba = b - a;
    float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Len(pa - ba * h) - r;
}

inline float SdRing(V2 p, float r, float halfWidth) {
    return std::fabs(Len(p) - r) - halfWidth;
}

// Thick arc of radius `r` centred on +y, spanning +-`halfAngle`.
inline float SdArc(V2 p, float halfAngle, float r, float halfWidth) {
    V2 sc(std::sin(halfAngle), std::cos(halfAngle));
    p.x = std::fabs(p.x);
    float d = (sc.y * p.x > sc.x * p.y) ? Len(p - sc * r) : std::fabs(Len(p) - r);
    return d - halfWidth;
}

float SdPolygon(V2 p, const std::vector<V2>& v);

// Star with n points, outer radius r; m in [2, n] sets how deep the notches are.
float SdStar(V2 p, float r, int n, float m);

// Heart with its tip at the origin, about 1.2 tall and 1.2 wide.
float SdHeart(V2 p);

// Drop/cone: circle r1 at the origin blended into circle r2 at (0, h).
float SdUnevenCapsule(V2 p, float r1, float r2, float h);

// Lens (vertical), made of two circles of radius r whose centres are d apart from the middle.
float SdVesica(V2 p, float r, float d);

inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}
inline float SmoothUnion(float a, float b, float k) {
    float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Lerp(b, a, h) - k * h * (1 - h);
}

// Folds p into one sector of n around the origin, the sector centred on +y.
inline V2 PolarRepeat(V2 p, int n) {
    float sector = 2 * kPi / n;
    float a = std::atan2(p.x, p.y);
    a = a - sector * std::floor(a / sector + 0.5f);
    float r = Len(p);
    return {r * std::sin(a), r * std::cos(a)};
}
