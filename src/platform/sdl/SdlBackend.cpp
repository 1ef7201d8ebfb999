// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlInputMap.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputState.h"
#include "platform/ui/TextFit.h"

SdlBackend::SdlBackend() = default;
SdlBackend::~SdlBackend() {
    Shutdown();
}

bool SdlBackend::Init(const SdlOptions& o) {
    return OpenWindow(o) && OpenRenderer(o) && OpenFonts(o);
}

bool SdlBackend::OpenWindow(const SdlOptions& o) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A click that focuses the window is still a click: players tap straight away.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Touch becomes the pointer through finger events; mouse events made from touches are
    // dropped below, and no touches are made from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("the window system cannot be started: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // Without a display SDL falls back to a driver that draws nowhere, and the game would run
    // unseen at full speed. Such a driver is used only when asked for by name.
    if (const char* driver = SDL_GetCurrentVideoDriver()) {
        std::string d = driver;
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if ((d == "offscreen" || d == "dummy") && !(asked && d == asked)) {
            Log::Error(
                "no display was found (is DISPLAY or WAYLAND_DISPLAY set?); the game "
                "needs one for its window, and --headless runs it without one");
            Shutdown();
            return false;
        }
    }
    if (TTF_Init() != 0) {
        Log::Error(std::string("the font library cannot be started: ") + TTF_GetError());
        Shutdown();
        return false;
    }
    ttfStarted_ = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Error(std::string("PNG support cannot be started: ") + IMG_GetError());
        Shutdown();
        return false;
    }
    imgStarted_ = true;

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
    // The browser's renderer is OpenGL ES on WebGL: a window made for it from the start spares
    // SDL closing and reopening it (a canvas resize each way) when the renderer is made.
    flags |= SDL_WINDOW_OPENGL;
    // SDL's 2D renderer never tests depth: a canvas-sized depth buffer would only cost its
    // allocation at every context creation and resize.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    int w = o.width > 0 ? o.width : 540, h = o.height > 0 ? o.height : 960;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                               h, flags);
    if (!window_) {
        Log::Error(std::string("the window cannot be opened: ") + SDL_GetError());
        Shutdown();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 120, 120);
    setWindowIcon();
    return true;
}

bool SdlBackend::OpenRenderer(const SdlOptions& o) {
    if (!window_) return false;
    RendererChoice::Inputs inputs = RendererChoice::FromEnvironment();
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    inputs.canvasPixels = RendererChoice::CanvasPixels(pw, ph);
    RendererChoice::Kind choice = RendererChoice::Decide(inputs);
    Log::Info(RendererChoice::Describe(choice, inputs));
    if (choice != RendererChoice::Kind::Software) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
        if (!renderer_)
            Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() +
                         "); drawing in software");
    }
    if (!renderer_) {
#ifndef __EMSCRIPTEN__
        // Left to itself, SDL would show the software renderer's picture through an OpenGL
        // texture, loading the very driver this renderer is chosen to avoid.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#else
        // In a browser the software renderer's picture has the window's size in CSS pixels,
        // while a high-DPI canvas counts device pixels: the picture would fill one corner.
        // A canvas of CSS pixels fits it (and has a ninth of the pixels to draw at ratio 3).
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        Uint32 flags =
            SDL_GetWindowFlags(window_) & (SDL_WINDOW_RESIZABLE | SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_DestroyWindow(window_);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   w, h, flags);
        if (!window_) {
            Log::Error(std::string("the window cannot be opened: ") + SDL_GetError());
            Shutdown();
            return false;
        }
#endif
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::Error(std::string("no renderer can be made: ") + SDL_GetError());
        Shutdown();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        rendererName_ = info.name;
        Log::Info(std::string("renderer: ") + info.name + (vsync_ ? " with vsync" : ""));
    }
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0) refreshRate_ = mode.refresh_rate;
    draw_ = std::make_unique<SdlRenderer>(renderer_);
    return true;
}

bool SdlBackend::OpenFonts(const SdlOptions& o) {
    if (!draw_) return false;
    if (!draw_->OpenFonts(o.fontPath)) {
        Shutdown();
        return false;
    }
    TextFit::SetShared(&draw_->textCache());
    updateFit();
    gamepads_.Start();
    lastFrame_ = SDL_GetPerformanceCounter();
    return true;
}

bool SdlBackend::PrepareDrawing() {
    // Plain colour (filled rectangles), pictures (RGBA bytes) and texts (SDL_ttf's ARGB).
    static const Uint32 kKinds[] = {0, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888};
    if (!renderer_ || preparedKinds_ >= static_cast<int>(std::size(kKinds))) return true;
    const Uint32 format = kKinds[preparedKinds_++];
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 4, 4);
    SDL_Texture* picture =
        format ? SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, 1, 1) : nullptr;
    if (target && SDL_SetRenderTarget(renderer_, target) == 0 && (!format || picture)) {
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        const SDL_Color clear{255, 255, 255, 0};
        const SDL_Vertex v[3] = {
            {{0, 0}, clear, {0, 0}}, {{4, 0}, clear, {1, 0}}, {{0, 4}, clear, {0, 1}}};
        SDL_RenderGeometry(renderer_, picture, v, 3, nullptr, 0);
        SDL_RenderFlush(renderer_);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    if (picture) SDL_DestroyTexture(picture);
    if (target) SDL_DestroyTexture(target);
    return preparedKinds_ >= static_cast<int>(std::size(kKinds));
}

void SdlBackend::setWindowIcon() {
#ifndef __EMSCRIPTEN__
    // The game's own icon on its window (title bar, task switcher), drawn by the build beside
    // the desktop icons; without it the window manager shows a generic one.
    std::optional<std::filesystem::path> file;
    try {
        file = Resources::Resolve("Icons/clusterpop", {".png"});
    } catch (const ResourcePathError& e) {
        Log::Warning(std::string("no window icon: ") + e.what());
        return;
    }
    if (!file) {
        Log::Warning("no window icon: Icons/clusterpop.png is not among the resources");
        return;
    }
    SDL_Surface* icon = IMG_Load(file->c_str());
    if (!icon) {
        Log::Warning("the window icon " + file->string() + " cannot be read: " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
#endif
}

void SdlBackend::Shutdown() {
    gamepads_.Stop();
    if (draw_) TextFit::SetShared(nullptr);
    draw_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (imgStarted_) IMG_Quit();
    imgStarted_ = false;
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
    // Only what this backend started: the audio device may still be running.
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

void SdlBackend::updateFit() {
    if (!window_) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    fit_ = CanvasFit(ww, wh, dw, dh);
    // The canvas takes the window's shape; its layout follows before the next event is read.
    Canvas::SetWindow(static_cast<float>(ww), static_cast<float>(wh));
}

void SdlBackend::Resize(int w, int h) {
    if (!window_) return;
    SDL_SetWindowSize(window_, std::max(w, 1), std::max(h, 1));
    updateFit();
    needsRedraw_ = true;
}

void SdlBackend::queuePointer(World& world, int kind, float x, float y) {
    world.input().Queue(
        PointerEvent{static_cast<PointerEvent::Kind>(kind), fit_.WindowToCanvas({x, y})});
}

bool SdlBackend::PumpEvents(World& world) {
    if (!window_) return false;
    updateFit();
    using K = PointerEvent::Kind;
    bool keepGoing = true;
    bool pendingMove = false;
    float moveX = 0, moveY = 0;
    auto flushMove = [&] {
        if (pendingMove) queuePointer(world, static_cast<int>(K::Move), moveX, moveY);
        pendingMove = false;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                keepGoing = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                minimized_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                minimized_ = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        keepGoing = false;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimized_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimized_ = false;
                        needsRedraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        updateFit();
                        needsRedraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        // The window system lost what was shown; the same picture is drawn again.
                        needsRedraw_ = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Only the last of a run of moves matters; each queued event costs a cast.
                pendingMove = true;
                moveX = static_cast<float>(e.motion.x);
                moveY = static_cast<float>(e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                flushMove();
                queuePointer(world,
                             static_cast<int>(e.type == SDL_MOUSEBUTTONDOWN ? K::Down : K::Up),
                             static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // The first finger down is the pointer until it lifts; other fingers are ignored.
                if (e.type == SDL_FINGERDOWN && fingerDown_) break;
                if (e.type != SDL_FINGERDOWN && (!fingerDown_ || e.tfinger.fingerId != fingerId_))
                    break;
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window_, &ww, &wh);
                float x = e.tfinger.x * static_cast<float>(ww),
                      y = e.tfinger.y * static_cast<float>(wh);
                K kind = e.type == SDL_FINGERDOWN ? K::Down
                         : e.type == SDL_FINGERUP ? K::Up
                                                  : K::Move;
                if (kind == K::Move) {
                    pendingMove = true;
                    moveX = x, moveY = y;
                    break;
                }
                flushMove();
                if (e.type == SDL_FINGERDOWN) fingerDown_ = true, fingerId_ = e.tfinger.fingerId;
                if (e.type == SDL_FINGERUP) fingerDown_ = false;
                queuePointer(world, static_cast<int>(kind), x, y);
                break;
            }
            case SDL_MOUSEWHEEL: {
                float y = static_cast<float>(e.wheel.y);
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
                world.input().QueueWheel(y);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_CONTROLLERBUTTONDOWN:
                if (auto key = SdlInputMap::KeyFor(e)) world.input().QueueKey(*key);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                gamepads_.Handle(e);
                break;
            default:
                break;
        }
    }
    flushMove();
    return keepGoing;
}

double SdlBackend::FrameDelay(int targetFps) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // With vsync on a display of about the target rate, presenting already paced the frame;
    // sleeping as well would beat against it and drop frames. A frame not presented was not
    // paced, and neither is a display of another or an unknown (0) rate.
    bool paced =
        presented_ && vsync_ && refreshRate_ > 0 && std::abs(refreshRate_ - targetFps) <= 2;
    uint64_t now = SDL_GetPerformanceCounter();
    if (targetFps > 0 && !paced) {
        auto period = static_cast<uint64_t>(freq / targetFps);
        nextDue_ += period;
        // Late by more than a frame (a slow frame, a pause, the first call): start afresh.
        if (nextDue_ + period < now || nextDue_ > now + 2 * period) nextDue_ = now;
        if (now < nextDue_) {
            std::this_thread::sleep_for(std::chrono::duration<double>((nextDue_ - now) / freq));
            now = SDL_GetPerformanceCounter();
        }
    } else {
        nextDue_ = now;
    }
    double elapsed = (now - lastFrame_) / freq;
    lastFrame_ = now;
    return elapsed;
}

bool SdlBackend::RunFrame(World& world) {
    // The game's own Quit ends the loop as closing the window does.
    if (!PumpEvents(world) || world.quitRequested()) return false;
    if (minimized_) {
        if (!wasMinimized_) AudioSystem::SetPaused(true);
        wasMinimized_ = true;
        FrameDelay(10);
        return true;
    }
    if (wasMinimized_) {
        AudioSystem::SetPaused(false);
        wasMinimized_ = false;
        FrameDelay(world.targetFrameRate());  // forget the time spent away
    }
    double dt = FrameDelay(world.targetFrameRate());
    world.Step(dt);
    Render(world);
    return true;
}

bool SdlBackend::Preload(const Sprite* sprite) {
    if (!renderer_ || !sprite) return true;
    updateFit();
    return draw_->Preload(sprite, fit_.drawableWidth(), fit_.drawableHeight());
}

void SdlBackend::Render(World& world) {
    if (!renderer_) return;
    updateFit();
    bool changed = draw_->Prepare(world, fit_);
    if (!changed && !needsRedraw_ && screenshotFile_.empty()) {
        presented_ = false;
        ++skippedFrames_;
        return;
    }
    draw_->Replay();
    needsRedraw_ = false;
    if (!screenshotFile_.empty()) {
        std::string file = std::move(screenshotFile_);
        screenshotFile_.clear();
        if (saveScreenshot(file)) Log::Info("screenshot saved to " + file);
    }
    SDL_RenderPresent(renderer_);
    presented_ = true;
    ++drawnFrames_;
}

namespace {
// The PNG is made in memory and then written with every step checked: SDL's file stream does
// not report a failed close, so a full device would pass for a saved picture.
size_t toBytes(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
    auto* out = static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1);
    const auto* p = static_cast<const unsigned char*>(ptr);
    out->insert(out->end(), p, p + size * num);
    return num;
}
Sint64 noSeek(SDL_RWops*, Sint64, int) {
    return -1;
}
Sint64 noSize(SDL_RWops*) {
    return -1;
}
size_t noRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int closeBytes(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
}

bool writeFile(const std::string& file, const std::vector<unsigned char>& bytes, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        why = "it is a folder";
        return false;
    }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    if (!ok) why = std::strerror(errno);
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    return ok;
}
}  // namespace

bool SdlBackend::saveScreenshot(const std::string& file) {
    int w = fit_.drawableWidth(), h = fit_.drawableHeight();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        screenshotError_ = SDL_GetError();
        Log::Error("screenshot failed: " + screenshotError_);
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!ok) {
        screenshotError_ = SDL_GetError();
        Log::Error("screenshot failed: " + screenshotError_);
    } else {
        // The frame is opaque; what alpha the read leaves behind is not part of the picture.
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
        }
        std::vector<unsigned char> png;
        SDL_RWops* mem = SDL_AllocRW();
        ok = mem != nullptr;
        if (ok) {
            mem->type = SDL_RWOPS_UNKNOWN;
            mem->write = toBytes;
            mem->read = noRead;
            mem->seek = noSeek;
            mem->size = noSize;
            mem->close = closeBytes;
            mem->hidden.unknown.data1 = &png;
            ok = IMG_SavePNG_RW(s, mem, 1) == 0;
        }
        if (!ok) screenshotError_ = IMG_GetError();
        if (ok) ok = writeFile(file, png, screenshotError_);
        if (!ok) Log::Error("screenshot '" + file + "' cannot be written: " + screenshotError_);
    }
    SDL_FreeSurface(s);
    return ok;
}
