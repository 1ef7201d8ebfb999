// SPDX-License-Identifier: MIT
#include "platform/core/Math.h"

#include <cstdio>
#include <stdexcept>

// Holds the longer routines of the value types: stepping a point, printing it, reading a colour
// and damping a value. They keep no state; SmoothDamp's velocity belongs to the caller, who passes
// the same variable back on each step.
Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = d.length();
    // The zero test matters when maxDelta is negative: it prevents a division by zero below.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d * (maxDelta / dist);
}

std::string Vec3::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
    return buf;
}

Color Color::FromHex(const std::string& hex) {
    if (hex.size() != 7 && hex.size() != 9) throw std::invalid_argument("bad colour '" + hex + "'");
    if (hex[0] != '#') throw std::invalid_argument("bad colour '" + hex + "'");
    auto byte = [&](size_t at) {
        size_t used = 0;
        int v = std::stoi(hex.substr(at, 2), &used, 16);
        // stoi stops at the first non-hex character, so '8g' uses one character and is refused
        // here. '#ff8000' gives 1, 128/255 and 0, with alpha 1.
        if (used != 2) throw std::invalid_argument("bad colour '" + hex + "'");
        return v / 255.0f;
    };
    Color c{byte(1), byte(3), byte(5), 1.0f};
    if (hex.size() == 9) c.a = byte(7);
    return c;
}

namespace mathf {
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates e^-x without calling it; at x = 1 it gives about 0.3683 against 0.3679.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot: once past the target, stop on it.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}
}  // namespace mathf
