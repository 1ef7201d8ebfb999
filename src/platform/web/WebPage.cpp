// SPDX-License-Identifier: MIT
#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Log.h"

// clang-format off
EM_JS(char*, cp_page_languages, (), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                    : [navigator.language || ""];
    var out = [];
    for (var i = 0; i < list.length; ++i)
        if (list[i]) out.push(String(list[i]).replace(/-/g, "_"));
    return stringToNewUTF8(out.join(":"));
});
// Without the page object the browser counts as online.
EM_JS(int, cp_page_online, (), {
    return (Module.clusterpopPage && !Module.clusterpopPage.online) ? 0 : 1;
});
// The attributes SDL's OpenGL ES renderer asks for through EGL; the renderer then gets this
// context back from the canvas as it is.
EM_JS(void, cp_page_prepare_canvas, (), {
    var canvas = Module.canvas;
    if (!canvas || !canvas.getContext) return;
    try {
        // A canvas keeps the attributes of the call that first made its context and ignores those
        // of later calls, so this has to run before the renderer asks for one.
        canvas.getContext("webgl", {alpha: false, depth: false, stencil: false, antialias: false,
                                    premultipliedAlpha: true, preserveDrawingBuffer: false});
    } catch (e) {}
});
EM_JS(int, cp_page_user_activated, (), {
    var a = navigator.userActivation;
    return (!a || a.hasBeenActive) ? 1 : 0;
});
EM_JS(int, cp_page_width, (), { return window.innerWidth | 0; });
EM_JS(int, cp_page_height, (), { return window.innerHeight | 0; });
// The page's safe-area insets, side by side (0 left, 1 top, 2 right, 3 bottom), in CSS px.
EM_JS(float, cp_page_inset, (int side), {
    var p = Module.clusterpopPage;
    return p && p.insets ? p.insets()[side] : 0;
});
// Returns a new heap string even when there is no problem, because takeString frees whatever it
// gets.
EM_JS(char*, cp_page_storage_problem, (), {
    var p = Module.clusterpopPage;
    return stringToNewUTF8(p && p.storageProblem ? p.storageProblem : "");
});
EM_JS(void, cp_page_sync, (), { if (Module.clusterpopPage) Module.clusterpopPage.syncStorage(); });
EM_JS(void, cp_page_notice, (const char* text), {
    if (Module.clusterpopPage) Module.clusterpopPage.notice(UTF8ToString(text));
});
EM_JS(void, cp_page_startup_progress, (float done), {
    if (Module.startupProgress) Module.startupProgress(done);
});
// Number(undefined) is NaN, so a splashShown that was never set reads as 0.
EM_JS(float, cp_page_splash_shown, (), {
    var shown = Number(Module.splashShown);
    return isFinite(shown) ? shown : 0;
});
EM_JS(void, cp_page_hide_splash, (), {
    if (Module.clusterpopPage) Module.clusterpopPage.hideSplash();
});
// clang-format on

// From library_page.js: keeps the runtime functions SDL's audio output needs.
extern "C" void cp_page_runtime();

namespace {
// Takes ownership of a buffer from stringToNewUTF8, which allocates on the C heap: the text is
// copied before the free, and the pointer must not be used afterwards. Null gives an empty string.
std::string takeString(char* s) {
    std::string out = s ? s : "";
    std::free(s);
    return out;
}
// The single handler slot of the program, made on first use; another WatchVisibility call replaces
// what it holds.
std::function<void(bool)>& visibilityHandler() {
    static std::function<void(bool)> h;
    return h;
}
// An empty handler is skipped, so passing an empty function to WatchVisibility silences it.
// EM_FALSE tells Emscripten that the event was not consumed.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (visibilityHandler()) visibilityHandler()(e->hidden != 0);
    return EM_FALSE;
}
}  // namespace

// Problems the page's script meets on its own (storage that fails to save) go to the log.
extern "C" EMSCRIPTEN_KEEPALIVE void clusterpop_page_warning(const char* text) {
    Log::Warning(text ? text : "");
}

void WebPage::ApplySystemLanguages() {
    // Has nothing to do with languages: Emscripten links a JavaScript library function in when
    // compiled code refers to it, and this call is such a reference.
    cp_page_runtime();
    std::string langs = takeString(cp_page_languages());
    // Languages "ms-MY" and "en" arrive as "ms_MY:en", the colon-separated priority list that
    // gettext's LANGUAGE takes. The 1 replaces a value already set; an empty list leaves the
    // variable as it was. This must run before the locale is read from the environment.
    if (!langs.empty()) setenv("LANGUAGE", langs.c_str(), 1);
}

void WebPage::WatchVisibility(std::function<void(bool)> onChange) {
    // Only changes are reported from here on; the state at this moment comes from hidden().
    visibilityHandler() = std::move(onChange);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
}

bool WebPage::hidden() {
    EmscriptenVisibilityChangeEvent e;
    // A failed query counts as visible, and e is read only after success because it starts
    // uninitialised.
    if (emscripten_get_visibility_status(&e) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    return e.hidden != 0;
}

NetworkReachability WebPage::reachability() {
    // A browser does not say which kind of network it is on; online counts as a local one.
    return cp_page_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                            : NetworkReachability::NotReachable;
}

Vec4 WebPage::safeAreaInsets() {
    return {cp_page_inset(0), cp_page_inset(1), cp_page_inset(2), cp_page_inset(3)};
}

void WebPage::PrepareCanvasContext() {
    cp_page_prepare_canvas();
}

bool WebPage::userActivated() {
    return cp_page_user_activated() != 0;
}

int WebPage::viewportWidth() {
    return cp_page_width();
}
int WebPage::viewportHeight() {
    return cp_page_height();
}

std::string WebPage::storageProblem() {
    return takeString(cp_page_storage_problem());
}

void WebPage::SyncStorage() {
    cp_page_sync();
}

void WebPage::ShowNotice(const std::string& text) {
    cp_page_notice(text.c_str());
}

void WebPage::HideSplash() {
    cp_page_hide_splash();
}

float WebPage::SplashShown() {
    return cp_page_splash_shown();
}

void WebPage::ShowStartupProgress(float done) {
    cp_page_startup_progress(done);
}

void WebPage::RunFrames(void (*frame)()) {
    // The first 0 leaves the pace to requestAnimationFrame; the second makes this call return
    // instead of simulating an endless loop. The caller's stack then unwinds as usual, so whatever
    // `frame` uses must not live in the caller's local variables.
    emscripten_set_main_loop(frame, 0, 0);
}

void WebPage::StopFrames() {
    // Called from inside a frame, this does not cut that frame short; the rest of it still runs.
    emscripten_cancel_main_loop();
}

double WebPage::now() {
    return emscripten_get_now();
}
