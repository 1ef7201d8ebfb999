// SPDX-License-Identifier: MIT
// Defaults for the sanitizer build (the "asan" preset); compiled to nothing otherwise.
//
// Leak reports are meant for our own code. The desktop libraries under the window keep a few
// allocations until exit on purpose (D-Bus connection caches), and the OpenGL driver is unloaded
// before the leak check runs, which leaves its allocations without a module to name. So under
// the sanitizers the window renders through SDL's software renderer, and the known library
// caches are suppressed by module; every other leak still fails the run.
#if defined(__SANITIZE_ADDRESS__)
#include <cstdlib>

// Undefined behaviour stops the run with a stack trace, as a memory error does, so no report
// scrolls past unseen in a passing test.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n";
}

namespace {
struct SoftwareRendererUnderSanitizers {
    SoftwareRendererUnderSanitizers() {
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    }
} softwareRendererUnderSanitizers;
}  // namespace
#endif
