// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

// Ball colours; the value indexes the colour looks and the rate columns of a level row.
enum class BallType : int32_t { BLUE = 0, GREEN = 1, PURPLE = 2, RED = 3, YELLOW = 4 };

constexpr int kBallTypeCount = 5;
