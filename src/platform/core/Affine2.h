// SPDX-License-Identifier: MIT
#pragma once
#include <cmath>

#include "platform/core/Math.h"

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. Used by the renderer to carry an
// object's local rectangle through its parents, the canvas and the camera onto the window.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Direction only (no translation).
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // The identity when the map is degenerate (zero scale).
    Affine2 inverse() const {
        float det = determinant();
        if (std::fabs(det) < 1e-20f) return {};
        float inv = 1.0f / det;
        Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // Translation * rotation about Z * scale, the order of an object's local transform.
    static Affine2 FromTRS(Vec2 position, float rotationDeg, Vec2 scale) {
        float r = rotationDeg * mathf::kDeg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }
    // The affine map through three image points of (0,0), (1,0) and (0,1).
    static Affine2 FromBasis(Vec2 origin, Vec2 xAxisEnd, Vec2 yAxisEnd) {
        return {xAxisEnd.x - origin.x,
                xAxisEnd.y - origin.y,
                yAxisEnd.x - origin.x,
                yAxisEnd.y - origin.y,
                origin.x,
                origin.y};
    }
};
