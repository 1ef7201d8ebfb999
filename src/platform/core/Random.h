// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <random>

// The shared, seedable random source (`--seed N`). Range draws follow the usual game-engine
// convention: integers from min included to max excluded, floats with both bounds included.
class Random {
  public:
    static void Seed(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static std::mt19937_64& Engine();
};
