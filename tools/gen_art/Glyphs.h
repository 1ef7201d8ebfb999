// SPDX-License-Identifier: MIT
#pragma once
// Shape helpers shared by the icon sets.
#include "Sdf.h"

// Thick arc from angle a0 to a1 (radians, counter-clockwise, 0 = +x) of radius r.
inline float SdArcSpan(V2 p, float a0, float a1, float r, float halfWidth) {
    float mid = 0.5f * (a0 + a1);
    return SdArc(Rot(p, kPi / 2 - mid), 0.5f * (a1 - a0), r, halfWidth);
}

// Arrow head on a circle of radius r at angle a, pointing along the circle
// (counter-clockwise when ccw), `size` long, base `width` across.
inline float SdArcArrowHead(V2 p, float a, float r, float size, float width, bool ccw) {
    V2 radial(std::cos(a), std::sin(a));
    V2 tangent = ccw ? V2(-radial.y, radial.x) : V2(radial.y, -radial.x);
    V2 base = radial * r;
    std::vector<V2> tri = {base + radial * (width * 0.5f), base + tangent * size,
                           base - radial * (width * 0.5f)};
    if (Cross(tri[1] - tri[0], tri[2] - tri[0]) < 0) std::swap(tri[0], tri[2]);
    return SdPolygon(p, tri);
}

// Polygon with its corners rounded by `r` (the outline keeps its overall size).
inline float SdRoundPolygon(V2 p, const std::vector<V2>& v, float r) {
    V2 c(0, 0);
    for (V2 q : v) c = c + q;
    c = c / float(v.size());
    std::vector<V2> inner;
    inner.reserve(v.size());
    for (V2 q : v) {
        V2 d = q - c;
        float l = Len(d);
        inner.push_back(c + d * ((l - r * 1.6f) / l));
    }
    return SdPolygon(p, inner) - r;
}

inline float SdPolyline(V2 p, const std::vector<V2>& pts, float r) {
    float d = 1e9f;
    for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdSegment(p, pts[i - 1], pts[i], r));
    return d;
}

inline float Stroke(float d, float halfWidth) {
    return std::fabs(d) - halfWidth;
}
