// SPDX-License-Identifier: MIT
#include "platform/ui/ImageMesh.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Point where the ray from the unit square's centre at `angle` leaves the square [-1, 1]^2.
Vec2 squareRim(float angle) {
    float cs = std::cos(angle), sn = std::sin(angle);
    float m = std::max(std::fabs(cs), std::fabs(sn));
    return {cs / m, sn / m};
}

// Distance from `c` (inside r) along `dir` to r's boundary.
float rayToRect(const LocalRect& r, Vec2 c, Vec2 dir) {
    float t = 1e30f;
    if (dir.x > 1e-9f) t = std::min(t, (r.maxX() - c.x) / dir.x);
    if (dir.x < -1e-9f) t = std::min(t, (r.x - c.x) / dir.x);
    if (dir.y > 1e-9f) t = std::min(t, (r.maxY() - c.y) / dir.y);
    if (dir.y < -1e-9f) t = std::min(t, (r.y - c.y) / dir.y);
    return std::max(t, 0.0f);
}

float smoothstep(float t) {
    t = clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

struct Slice {
    LocalRect rect;
    Vec2 uvMin, uvMax;
};

// Keeps the part of the slice with x <= limit (or y <= limit), adjusting its uvs alike.
bool clipSlice(Slice& s, bool vertical, float limit) {
    float lo = vertical ? s.rect.y : s.rect.x;
    float size = vertical ? s.rect.h : s.rect.w;
    if (limit <= lo) return false;
    if (limit >= lo + size || size <= 0) return true;
    float t = (limit - lo) / size;
    if (vertical) {
        // uv v runs downwards, so the bottom of the slice is uvMax.y.
        s.uvMin.y = s.uvMax.y + (s.uvMin.y - s.uvMax.y) * t;
        s.rect.h = limit - lo;
    } else {
        s.uvMax.x = s.uvMin.x + (s.uvMax.x - s.uvMin.x) * t;
        s.rect.w = limit - lo;
    }
    return true;
}
}  // namespace

void ImageMesh::Transform(const Affine2& m) {
    for (auto& v : vertices) v.pos = m.apply(v.pos);
}

float ImageMesh::Area() const {
    float total = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec2 a = vertices[indices[i]].pos, b = vertices[indices[i + 1]].pos,
             c = vertices[indices[i + 2]].pos;
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return total;
}

int ImageMesh::addVertex(Vec2 p, const LocalRect& r, Color c) {
    float u = r.w != 0 ? (p.x - r.x) / r.w : 0;
    float v = r.h != 0 ? 1.0f - (p.y - r.y) / r.h : 0;
    vertices.push_back({p, {u, v}, c});
    return static_cast<int>(vertices.size()) - 1;
}

void ImageMesh::AddQuad(const LocalRect& r, Vec2 uvMin, Vec2 uvMax, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    int base = static_cast<int>(vertices.size());
    // uvMin is the texture's top-left, which is the rectangle's top-left (max y).
    vertices.push_back({{r.x, r.maxY()}, {uvMin.x, uvMin.y}, c});
    vertices.push_back({{r.maxX(), r.maxY()}, {uvMax.x, uvMin.y}, c});
    vertices.push_back({{r.maxX(), r.y}, {uvMax.x, uvMax.y}, c});
    vertices.push_back({{r.x, r.y}, {uvMin.x, uvMax.y}, c});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void ImageMesh::AddFilled(const LocalRect& r, Image::FillMethod method, float amount, Color c) {
    using FM = Image::FillMethod;
    float f = method == FM::None ? 1.0f : clamp01(amount);
    if (f <= 0.0f) return;
    if (f >= 1.0f || method == FM::None) {
        AddQuad(r, {0, 0}, {1, 1}, c);
        return;
    }
    if (method == FM::Horizontal) {
        AddQuad({r.x, r.y, r.w * f, r.h}, {0, 0}, {f, 1}, c);
        return;
    }
    if (method == FM::Vertical) {
        AddQuad({r.x, r.y, r.w, r.h * f}, {0, 1 - f}, {1, 1}, c);
        return;
    }
    // Radial: a fan from the centre, clockwise from straight up, with a rim point on every
    // square corner the sweep passes so the rim follows the rectangle's edges exactly.
    Vec2 mid{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    auto toLocal = [&](Vec2 sq) {
        return Vec2{mid.x + sq.x * r.w * 0.5f, mid.y + sq.y * r.h * 0.5f};
    };
    float start = kPi * 0.5f;
    float end = start - 2.0f * kPi * f;
    std::vector<float> angles{start};
    for (int k = 0; k < 4; ++k) {
        float corner = kPi * 0.25f - k * kPi * 0.5f;  // 45, -45, -135, -225 degrees
        if (corner < start && corner > end) angles.push_back(corner);
    }
    angles.push_back(end);
    int centre = addVertex(mid, r, c);
    int prev = addVertex(toLocal(squareRim(angles[0])), r, c);
    for (size_t i = 1; i < angles.size(); ++i) {
        int cur = addVertex(toLocal(squareRim(angles[i])), r, c);
        indices.insert(indices.end(), {centre, prev, cur});
        prev = cur;
    }
}

void ImageMesh::AddSliced(const LocalRect& r, float border, Vec2 uvBorder, Image::FillMethod method,
                          float amount, Color c) {
    using FM = Image::FillMethod;
    if (r.w <= 0 || r.h <= 0) return;
    if (method == FM::Radial360) {
        AddFilled(r, method, amount, c);
        return;
    }
    float f = method == FM::None ? 1.0f : clamp01(amount);
    if (f <= 0.0f) return;
    float bx = std::min(border, r.w * 0.5f);
    float by = std::min(border, r.h * 0.5f);
    // Shrinking the border shrinks the corner's share of the texture alike, so corners keep
    // their shape instead of being squashed.
    float ux = border > 0 ? uvBorder.x * bx / border : 0;
    float uy = border > 0 ? uvBorder.y * by / border : 0;
    float xs[4] = {r.x, r.x + bx, r.maxX() - bx, r.maxX()};
    float ys[4] = {r.y, r.y + by, r.maxY() - by, r.maxY()};
    float us[4] = {0, ux, 1 - ux, 1};
    float vs[4] = {1, 1 - uy, uy, 0};  // v runs downwards, y upwards
    float limitX = r.x + r.w * f, limitY = r.y + r.h * f;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Slice s{{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                    {us[i], vs[j + 1]},
                    {us[i + 1], vs[j]}};
            if (s.rect.w <= 0 || s.rect.h <= 0) continue;
            if (method == FM::Horizontal && !clipSlice(s, false, limitX)) continue;
            if (method == FM::Vertical && !clipSlice(s, true, limitY)) continue;
            AddQuad(s.rect, s.uvMin, s.uvMax, c);
        }
    }
}

void ImageMesh::AddSpotlight(const LocalRect& r, Vec2 centre, float radius, float softness,
                             Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    radius = std::max(radius, 0.0f);
    softness = std::max(softness, 1e-3f);
    auto alphaAt = [&](float dist) { return c.a * smoothstep((dist - radius) / softness); };
    auto colored = [&](float dist) { return Color{c.r, c.g, c.b, alphaAt(dist)}; };

    bool inside = centre.x > r.x && centre.x < r.maxX() && centre.y > r.y && centre.y < r.maxY();
    if (!inside) {
        // The opening's centre is off the rectangle: a grid with the fade per vertex.
        constexpr int kGrid = 48;
        int base = static_cast<int>(vertices.size());
        for (int j = 0; j <= kGrid; ++j) {
            for (int i = 0; i <= kGrid; ++i) {
                Vec2 p{r.x + r.w * i / kGrid, r.y + r.h * j / kGrid};
                addVertex(p, r, colored(Vec2::Distance(p, centre)));
            }
        }
        for (int j = 0; j < kGrid; ++j) {
            for (int i = 0; i < kGrid; ++i) {
                int a = base + j * (kGrid + 1) + i, b = a + 1, d = a + kGrid + 1, e = d + 1;
                indices.insert(indices.end(), {a, b, e, a, e, d});
            }
        }
        return;
    }

    // Rays from the centre: evenly spaced plus one through each corner, so the outer rim runs
    // exactly along the rectangle. On each ray: the opening's edge (clear), the end of the
    // fade (full colour) and the rectangle's edge, each cut short at the edge.
    constexpr int kRays = 128;
    std::vector<float> angles;
    angles.reserve(kRays + 4);
    for (int i = 0; i < kRays; ++i) angles.push_back(2.0f * kPi * i / kRays);
    for (Vec2 corner :
         {Vec2{r.x, r.y}, Vec2{r.maxX(), r.y}, Vec2{r.maxX(), r.maxY()}, Vec2{r.x, r.maxY()}}) {
        float a = std::atan2(corner.y - centre.y, corner.x - centre.x);
        if (a < 0) a += 2.0f * kPi;
        angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    int base = static_cast<int>(vertices.size());
    for (float a : angles) {
        Vec2 dir{std::cos(a), std::sin(a)};
        float edge = rayToRect(r, centre, dir);
        float d0 = std::min(radius, edge), d1 = std::min(radius + softness, edge);
        // Clamped so rounding never puts a rim point a hair outside the rectangle.
        auto onRect = [&](float d) {
            Vec2 p = centre + dir * d;
            return Vec2{std::clamp(p.x, r.x, r.maxX()), std::clamp(p.y, r.y, r.maxY())};
        };
        addVertex(onRect(d0), r, colored(d0));
        addVertex(onRect(d1), r, colored(d1));
        addVertex(onRect(edge), r, colored(edge));
    }
    int n = static_cast<int>(angles.size());
    for (int i = 0; i < n; ++i) {
        int p = base + i * 3, q = base + ((i + 1) % n) * 3;
        indices.insert(indices.end(), {p, q, q + 1, p, q + 1, p + 1});
        indices.insert(indices.end(), {p + 1, q + 1, q + 2, p + 1, q + 2, p + 2});
    }
}

void ImageMesh::AddSprite(Vec2 centre, float size, Color c) {
    float h = size * 0.5f;
    AddQuad({centre.x - h, centre.y - h, size, size}, {0, 0}, {1, 1}, c);
}
