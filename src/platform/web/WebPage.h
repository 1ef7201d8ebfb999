// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/device/Device.h"

// The page the game runs in: its visibility, the browser's online state, the languages the
// visitor asked for, the size of the viewport and the page's own notices. The JavaScript side
// lives in page.js (run before the program starts).
class WebPage {
  public:
    // Puts the browser's languages (navigator.languages, "ms-MY" first) into the locale
    // environment, so the desktop's locale rules pick the system language.
    static void ApplySystemLanguages();
    // Calls `onChange(hidden)` whenever the page is hidden or shown again.
    static void WatchVisibility(std::function<void(bool hidden)> onChange);
    static bool hidden();
    // navigator.onLine, kept up to date by the online and offline events.
    static NetworkReachability reachability();
    // The page's env(safe-area-inset-*): left, top, right, bottom in CSS px (a notch, rounded
    // corners, the home bar); zero where the browser has none.
    static Vec4 safeAreaInsets();
    // Makes the canvas's WebGL context, with the attributes SDL's renderer asks for (opaque,
    // no depth buffer, no stencil, no antialiasing), so the renderer finds it made: the
    // browser's costliest call of start-up gets a frame of its own. Nothing where there is no
    // WebGL (SDL then draws in software on a 2D context, which a WebGL one would block).
    static void PrepareCanvasContext();
    // Whether the visitor has interacted with the page (a tap, a click, a key): before that a
    // browser keeps sound silent. True where the browser cannot tell.
    static bool userActivated();
    // CSS pixels of the viewport.
    static int viewportWidth();
    static int viewportHeight();
    // Empty when the data folder is kept in the browser's storage; else why it is not.
    static std::string storageProblem();
    // Writes the data folder back to the browser's storage (after every settings write).
    static void SyncStorage();
    // A line shown on the page itself, for what a player must know (no storage, full storage).
    static void ShowNotice(const std::string& text);
    // The loading message of the page goes away once the game draws.
    static void HideSplash();
    // How far the game's start-up has come (0 to 1), for the page's loading bar.
    static void ShowStartupProgress(float done);
    // What the page's loading bar shows now (0 to 1): the game's own bar carries on from it.
    static float SplashShown();
    // Calls `frame` on every animation frame of the browser from now on (main() then returns
    // to the browser, the program staying alive).
    static void RunFrames(void (*frame)());
    // No more frames (the game could not start).
    static void StopFrames();
    // The page's clock in milliseconds, for sharing a frame's time between pieces of work.
    static double now();
};
