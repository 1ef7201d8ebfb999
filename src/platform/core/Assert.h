// SPDX-License-Identifier: MIT
#pragma once
// Broken invariants are programmer errors: checked in debug builds (the debug and sanitizer
// presets), where a failure names the condition and stops the program at once. Bad data is
// not an invariant: it gets a logged error or an exception that names the file instead.
#ifdef NDEBUG
#define CP_ASSERT(cond, what) ((void)0)
#else
#define CP_ASSERT(cond, what) ((cond) ? (void)0 : ::cpAssertFailed(#cond, what, __FILE__, __LINE__))
#endif

[[noreturn]] void cpAssertFailed(const char* condition, const char* what, const char* file,
                                 int line);
