// SPDX-License-Identifier: MIT
#include "platform/sdl/RendererChoice.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/ui/CanvasFit.h"

namespace {

// Picks the renderer in steps: FromEnvironment gathers the driver request and signs of a GPU,
// Decide turns them into a Kind, and Describe words the reason. The canvas area is not filled in
// by FromEnvironment; it stays 0 unless the caller sets it, for instance from CanvasPixels, before
// calling Decide. Describe needs the same inputs as Decide, because it infers the reason from
// them.
std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Mesa reads its boolean switches this way.
bool truthy(const std::string& v) {
    std::string l = lower(v);
    return l == "1" || l == "true" || l == "yes" || l == "y";
}

}  // namespace

RendererChoice::Kind RendererChoice::Decide(const Inputs& in) {
    // An explicit request outranks all detection. Case does not matter, so "Software" gives
    // Kind::Software, and any other name gives AsAsked.
    if (!in.askedDriver.empty())
        return lower(in.askedDriver) == "software" ? Kind::Software : Kind::AsAsked;
    bool cpuOpenGl = in.mesaSoftware || !in.gpuDevice;
    // Without a GPU, a 720 x 1280 canvas (921,600 pixels) is drawn in software, while one of 1.17
    // million goes to OpenGL. The limit itself still counts as software.
    return cpuOpenGl && in.canvasPixels <= kSoftwareMaxPixels ? Kind::Software : Kind::Gpu;
}

bool RendererChoice::HasGpuDevice(const std::string& devRoot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(fs::path(devRoot) / "nvidia0", ec)) return true;
    // The error_code overloads keep a missing or unreadable directory from throwing; it simply
    // counts as no device.
    fs::directory_iterator it(fs::path(devRoot) / "dri", ec), end;
    // Matches at the start of the name only: "renderD128" counts, "card0" does not.
    for (; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

RendererChoice::Inputs RendererChoice::FromEnvironment(const std::string& devRoot) {
    Inputs in;
    in.askedDriver = envOrEmpty("SDL_RENDER_DRIVER");
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    std::string gallium = lower(envOrEmpty("GALLIUM_DRIVER"));
    in.mesaSoftware = truthy(envOrEmpty("LIBGL_ALWAYS_SOFTWARE")) || gallium == "llvmpipe" ||
                      gallium == "softpipe";
    in.gpuDevice = HasGpuDevice(devRoot);
#else
    (void)devRoot;
#endif
    return in;
}

double RendererChoice::CanvasPixels(int drawableW, int drawableH) {
    // A drawable without area yields 0 before CanvasFit is asked to fit anything into it.
    if (drawableW <= 0 || drawableH <= 0) return 0;
    CanvasFit fit(drawableW, drawableH);
    return static_cast<double>(fit.viewportW()) * fit.viewportH();
}

std::string RendererChoice::Describe(Kind kind, const Inputs& in) {
    switch (kind) {
        case Kind::Gpu:
            // Decide returns Gpu with OpenGL on the CPU only when the canvas is over the limit, so
            // this test is enough to name the size as the reason.
            if (in.mesaSoftware || !in.gpuDevice)
                return "drawing through OpenGL on the CPU: the canvas's " +
                       std::to_string(static_cast<long>(in.canvasPixels)) +
                       " pixels are more than the software renderer keeps at 60 frames a second";
            return "drawing through OpenGL";
        case Kind::AsAsked:
            return "drawing with the renderer SDL_RENDER_DRIVER asks for (" + in.askedDriver + ")";
        case Kind::Software:
            if (!in.askedDriver.empty()) return "drawing in software, as SDL_RENDER_DRIVER asks";
            return std::string(in.mesaSoftware ? "OpenGL is set to draw on the CPU"
                                               : "no GPU was found") +
                   ": drawing with SDL's software renderer (SDL_RENDER_DRIVER=opengl draws "
                   "through OpenGL all the same)";
    }
    return "";
}
