// SPDX-License-Identifier: MIT
#include "game/LevelStars.h"

// Rates a score by its ratio to the need: 125 of 100 gives two stars.
int LevelStars::For(int32_t points, int32_t needed) {
    if (needed <= 0) return 3;
    double ratio = static_cast<double>(points) / needed;
    return ratio >= kThreeStars ? 3 : ratio >= kTwoStars ? 2 : 1;
}
