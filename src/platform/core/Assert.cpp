// SPDX-License-Identifier: MIT
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

// Writes the broken condition and its place to stderr, flushes it, then aborts without returning.
void cpAssertFailed(const char* condition, const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken invariant (%s): %s\n", file, line, condition, what);
    std::fflush(stderr);
    std::abort();
}
