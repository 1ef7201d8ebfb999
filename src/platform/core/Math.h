// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

// Small value types shared by the engine and the game. Positions are 3D like the game's own
// data, but everything is drawn and queried in the XY plane.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec2 xy() const { return {x, y}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
    std::string ToString() const;  // "(x.xx, y.yy, z.zz)"
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vec4&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    // "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument on anything else.
    static Color FromHex(const std::string& hex);
};

namespace mathf {
constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 0.01745329f;
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1.1920929e-07f * 8);
}
// a + b held to the int range: scores and counts from the store or the tables never wrap.
inline int SaturatingAdd(int a, long long b) {
    long long sum = static_cast<long long>(a) + std::clamp<long long>(b, INT_MIN, INT_MAX);
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}
// Critically damped spring step towards target (the classic smooth-damp), no speed limit.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
}  // namespace mathf
