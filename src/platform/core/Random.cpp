// SPDX-License-Identifier: MIT
#include "platform/core/Random.h"

namespace {
// Draws its numbers from one process-wide engine, randomly seeded at first use and restarted by
// Seed, so a draw anywhere shifts the later ones.
std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    engine().seed(seed);
}
std::mt19937_64& Random::Engine() {
    return engine();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range consumes no draw, so later numbers stay the same.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<double> d(0.0, 1.0);
    // t stays below 1, but rounding to float can still yield the upper bound.
    double t = d(engine());
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}
