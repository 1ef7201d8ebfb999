// SPDX-License-Identifier: MIT
#include "Sdf.h"

// Measures signed distance from a point to outlined shapes. The polygon walks its edges, while the
// others fold the point by symmetry, so one side or sector stands for the whole. SdPolygon needs
// at least one vertex, as v[0] seeds the minimum.
float SdPolygon(V2 p, const std::vector<V2>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        V2 e = v[j] - v[i];
        V2 w = p - v[i];
        V2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Each edge crossed by a horizontal ray from p flips the sign. The half-open y test counts
        // a shared vertex once.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float SdStar(V2 p, float r, int n, float m) {
    float an = kPi / n;
    float en = kPi / m;
    V2 acs(std::cos(an), std::sin(an));
    V2 ecs(std::cos(en), std::sin(en));
    // Angle from +y wrapped into one sector: n = 5 gives -36 to 36 degrees. The 8 * kPi keeps
    // fmod's input positive and is a whole number of sectors.
    float bn = std::fmod(std::atan2(p.x, p.y) + 8 * kPi, 2 * an) - an;
    p = V2(std::cos(bn), std::fabs(std::sin(bn))) * Len(p);
    p = p - acs * r;
    p = p + ecs * std::clamp(-Dot(p, ecs), 0.0f, r * acs.y / ecs.y);
    return Len(p) * (p.x < 0 ? -1.0f : 1.0f);
}

float SdHeart(V2 p) {
    p.x = std::fabs(p.x);
    if (p.y + p.x > 1.0f) return Len(p - V2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f;
    float a = Dot(p - V2(0, 1), p - V2(0, 1));
    float t = 0.5f * std::max(p.x + p.y, 0.0f);
    V2 q = p - V2(t, t);
    float b = Dot(q, q);
    return std::sqrt(std::min(a, b)) * (p.x - p.y < 0 ? -1.0f : 1.0f);
}

float SdUnevenCapsule(V2 p, float r1, float r2, float h) {
    p.x = std::fabs(p.x);
    float b = (r1 - r2) / h;
    float a = std::sqrt(1.0f - b * b);
    float k = Dot(p, V2(-b, a));
    if (k < 0.0f) return Len(p) - r1;
    if (k > a * h) return Len(p - V2(0, h)) - r2;
    return Dot(p, V2(a, b)) - r1;
}

float SdVesica(V2 p, float r, float d) {
    p = Abs(p);
    float b = std::sqrt(r * r - d * d);
    return ((p.y - b) * d > p.x * b) ? Len(p - V2(0, b)) : Len(p - V2(-d, 0)) - r;
}
