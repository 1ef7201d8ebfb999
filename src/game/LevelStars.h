// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

// The stars of a won level, one rule for the win card and Tumble's saved best.
class LevelStars {
  public:
    // Points past the need that earn the second and third star: a quarter more, and half more.
    static constexpr double kTwoStars = 1.25;
    static constexpr double kThreeStars = 1.5;
    // Stars for a level that needed `needed` points and scored `points` (a won level: at least
    // one; a level entered with its goal already banked needed nothing and earns three).
    static int For(int32_t points, int32_t needed);
};
