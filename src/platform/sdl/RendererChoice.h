// SPDX-License-Identifier: MIT
#pragma once
#include <string>

// Which of SDL's renderers the desktop window draws with.
//
// OpenGL is the choice where a GPU runs it. Where OpenGL itself would be rasterised on the CPU
// (no GPU device, or Mesa told to draw in software), SDL's own software renderer draws straight
// into the window instead: Mesa's LLVM rasteriser maps about 85 MiB and spends three times the
// CPU per frame on the game's few textured quads that SDL's blitter spends on them. SDL's
// blitter runs on one core, though, and its cost grows with the pixels of the canvas: past
// kSoftwareMaxPixels (above a 720 x 1280 window's 0.92 million, about 13 ms a busy frame,
// below a full 2560 x 1440 screen's canvas, 1.17 million, up to 17 ms) it no longer keeps 60
// frames a second, and OpenGL, which rasterises on every core, keeps the frame rate instead.
class RendererChoice {
  public:
    enum class Kind {
        Gpu,       // SDL's accelerated renderer (OpenGL)
        Software,  // SDL's software renderer into the window's own framebuffer
        AsAsked,   // SDL_RENDER_DRIVER names another driver: SDL picks it
    };
    struct Inputs {
        std::string askedDriver;    // SDL_RENDER_DRIVER, empty when unset
        bool mesaSoftware = false;  // LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER a CPU rasteriser
        bool gpuDevice = true;      // a GPU device the OpenGL driver can draw with
        double canvasPixels = 0;    // the canvas's area in the window as first opened, pixels
    };
    static constexpr double kSoftwareMaxPixels = 1.0e6;

    static Kind Decide(const Inputs& inputs);
    // The inputs of this process: its environment and the devices under `devRoot`. Outside
    // Linux the OpenGL driver is taken to have a GPU.
    static Inputs FromEnvironment(const std::string& devRoot = "/dev");
    // The area the letterboxed canvas covers in a drawable of this size.
    static double CanvasPixels(int drawableW, int drawableH);
    // A DRM render node (dri/renderD*) or NVIDIA's device node under `devRoot`.
    static bool HasGpuDevice(const std::string& devRoot);
    // Why the choice was made, for the log.
    static std::string Describe(Kind kind, const Inputs& inputs);
};
