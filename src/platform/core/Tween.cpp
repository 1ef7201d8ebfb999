// SPDX-License-Identifier: MIT
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>

float EvaluateEase(Ease ease, float t, float amplitude, float period) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::Flash: {
            // A quick rise that flickers about the path, `amplitude` flashes over the run, and
            // settles exactly on the end. A period > 0 damps the flicker faster.
            if (t >= 1.0f) return 1.0f;
            float damp = period > 0 ? std::exp(-t / period) : (1.0f - t);
            float base = 1.0f - (1.0f - t) * (1.0f - t);
            float flick = 0.12f * damp * std::sin(t * amplitude * 2.0f * 3.14159265f);
            return base + flick;
        }
    }
    return t;
}
