// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/SdlGamepads.h"
#include "platform/ui/CanvasFit.h"

struct SDL_Window;
struct SDL_Renderer;
class SdlRenderer;
class Sprite;
class World;

struct SdlOptions {
    int width = 540, height = 960;
    bool fullscreen = false;
    std::string fontPath;  // --font FILE; empty: DejaVu Sans from the system
    bool vsync = true;
    std::string title = "ClusterPop";
};

// The real window: a resizable, high-DPI aware SDL window that the canvas fills (its shape
// follows the window's), mouse and touch turned into one pointer in canvas units, and the renderer.
class SdlBackend {
  public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window, the renderer and the fonts. False, with an error logged, on failure.
    bool Init(const SdlOptions& options);
    // Init in its three parts, for a host that spreads start-up over frames (the browser):
    // the libraries and the window, then the renderer, then the fonts and game pads. Each
    // needs the one before it; a failed part has shut the backend down.
    bool OpenWindow(const SdlOptions& options);
    bool OpenRenderer(const SdlOptions& options);
    bool OpenFonts(const SdlOptions& options);
    // Draws once, unseen (into a small target, fully transparent), with each kind of picture
    // the game draws (plain colour, pictures, texts), one a call: the renderer's first draw of
    // each links its shader program, which otherwise all fell in the game's first frame. True
    // when done.
    bool PrepareDrawing();
    // Handles pending window events: pointer events are queued on the world's input in canvas
    // units, keys and game-pad buttons as the game's keys. False once the window is closed or
    // quitting was requested.
    bool PumpEvents(World& world);
    // Minimised or sent to the background: the game's time should stand still meanwhile.
    bool minimized() const { return minimized_; }
    // Sleeps to honour `targetFps` (unless vsync already paced the frame just presented at
    // that rate) and returns the real seconds since the previous call. It never spins: frames
    // are due on a fixed schedule, and a late frame moves the schedule on.
    double FrameDelay(int targetFps);
    // One frame of the game's loop: window events, then the background rule (while the window
    // is minimised, game time and the audio device stand still and resume where they were),
    // pacing, one world step and the picture. False once the window is closed or the game
    // asked to quit.
    bool RunFrame(World& world);
    // Draws the world and presents it, unless the picture would be the one already on screen
    // (then nothing is drawn or presented); saves a requested screenshot of this frame.
    void Render(World& world);
    // Makes a sprite's texture ahead of the frame that first draws it, a strip at a time for a
    // picture shipped in strips: true once it is made (or cannot be).
    bool Preload(const Sprite* sprite);
    // Frames drawn and presented, and frames whose drawing was skipped as unchanged.
    long drawnFrames() const { return drawnFrames_; }
    long skippedFrames() const { return skippedFrames_; }
    // PNG of the next rendered frame, at the drawable's size.
    void RequestScreenshot(const std::string& file) {
        screenshotFile_ = file;
        screenshotError_.clear();
    }
    bool screenshotPending() const { return !screenshotFile_.empty(); }
    // Why the last requested screenshot was not saved; empty once it was.
    const std::string& lastScreenshotError() const { return screenshotError_; }
    void Shutdown();

    // Resizes the window to w x h points (the script's `window`); the layout follows at once.
    void Resize(int w, int h);
    // The current fit of the canvas into the window.
    const CanvasFit& fit() const { return fit_; }
    bool vsyncActive() const { return vsync_; }
    // SDL's name of the renderer in use ("opengl", "software", ...).
    const std::string& rendererName() const { return rendererName_; }
    SDL_Window* window() const { return window_; }

  private:
    int preparedKinds_ = 0;  // PrepareDrawing's kinds drawn so far
    void updateFit();
    void setWindowIcon();
    void queuePointer(World& world, int kind, float windowX, float windowY);
    bool saveScreenshot(const std::string& file);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> draw_;
    SdlGamepads gamepads_;
    CanvasFit fit_;
    bool minimized_ = false;
    bool wasMinimized_ = false;
    bool vsync_ = false;
    int refreshRate_ = 0;
    bool ttfStarted_ = false;
    bool imgStarted_ = false;
    bool sdlStarted_ = false;
    bool fingerDown_ = false;
    int64_t fingerId_ = 0;
    uint64_t lastFrame_ = 0;
    uint64_t nextDue_ = 0;
    bool presented_ = false;   // the last Render presented a frame
    bool needsRedraw_ = true;  // the window's contents were lost (exposed, resized, shown)
    long drawnFrames_ = 0, skippedFrames_ = 0;
    std::string screenshotFile_;
    std::string screenshotError_;
    std::string rendererName_;
};
