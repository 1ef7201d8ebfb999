// SPDX-License-Identifier: MIT
// The game in a browser: the same scene, store and script language as the desktop, on the
// browser's animation frames. The page's side is in src/platform/web.
//
// Start-up runs one step an animation frame (the store, the window, the sound, the scene, then
// the pictures a few at a time) while the page's own loading screen shows its progress, so no
// single task holds the page for long; the game draws its first frame when all are done.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/GameStartup.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceGroups.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteWarmUp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputState.h"
#include "platform/ui/StripSet.h"
#include "platform/web/WebAccessibility.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebResourceGroups.h"
#include "platform/web/WebScriptBridge.h"
#include "platform/web/WebSettingsStore.h"
#include "platform/web/WebUrlOpener.h"
#include "ui/PanelLoading.h"
#include "ui/ScreenReader.h"

namespace {
// Everything the frame loop needs; it outlives main(), which returns to the browser.
struct WebGame {
    World world;
    StateDump dump{world};
    SdlBackend backend;
    std::unique_ptr<ScriptRunner> runner;
    ScriptRunner::Hooks hooks;
    std::optional<WebScriptBridge::Line> command;  // the line in progress
    std::string output;
    int lineNo = 0;
    bool hidden = false;
    bool resync = false;  // shown again: the time away is not game time
    bool drawn = false;
    // Start-up: its steps, one an animation frame; a step may take several frames.
    enum class Step { done, again, failed };
    std::vector<std::function<Step()>> steps;
    size_t step = 0;
    SqliteWarmUp storeWarmUp{"/tmp/clusterpop-warm-up/scratch.db"};
    SdlOptions window;
    bool soundOpen = false;                    // the browser's sound output, once the visitor acted
    std::vector<std::function<void()>> reads;  // templates and sounds read ahead of the scene
    size_t read = 0;
    bool listed = false;
    std::vector<std::string> pictures;  // sprites to make before the first frame
    size_t picture = 0;
    uint64_t arrivals = 0;          // resource groups whose pictures have been added to `pictures`
    std::optional<Vec2> releaseAt;  // a layer button's press lets go here next frame
    uint64_t told = 0;              // the screen reader's announcements already spoken
    int toldBy = 0;                 // ... by the reader with this instance id
    int mirrorWait = 0;
};
WebGame* game = nullptr;
GameStartup::Config config;

// The resource paths of the files under `folder` of the resources with one of `exts`, sorted.
std::vector<std::string> resourcesIn(const std::string& folder,
                                     std::initializer_list<const char*> exts) {
    std::vector<std::string> out;
    std::error_code ec;
    const auto root = Resources::Root();
    for (auto it = std::filesystem::recursive_directory_iterator(root / folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto ext = it->path().extension();
        if (!it->is_regular_file() ||
            std::none_of(exts.begin(), exts.end(), [&](const char* e) { return ext == e; }))
            continue;
        std::string rel = it->path().lexically_relative(root).replace_extension().generic_string();
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every picture of the resources, by resource path, so none is decoded in the middle of play.
std::vector<std::string> allPictures() {
    return resourcesIn("Sprites", {".png", StripSet::kExtension});
}

// Calls `next` (true once nothing is left) for `ms` of this frame, at least once: the start-up
// work that is cut into small pieces shares frames this way. True when nothing is left.
bool forAFewMs(double ms, const std::function<bool()>& next) {
    double until = WebPage::now() + ms;
    do {
        if (next()) return true;
    } while (WebPage::now() < until);
    return false;
}

// The reads from the next one on, for `ms` of this frame: true when all are done.
bool aFewAFrame(WebGame& g, double ms) {
    return forAFewMs(ms, [&g] {
        if (g.read < g.reads.size()) g.reads[g.read++]();
        return g.read >= g.reads.size();
    });
}

// The pictures take 6 ms of each frame (at least one picture, or one strip of a large one, a
// frame), until all are made: true then.
bool makePictures(WebGame& g) {
    return forAFewMs(6, [&g] {
        // Made by Resources once; a picture in strips takes a call a strip.
        if (g.picture < g.pictures.size() &&
            g.backend.Preload(Resources::LoadSprite(g.pictures[g.picture]).get()))
            ++g.picture;
        return g.picture >= g.pictures.size();
    });
}

WebGame::Step startupFailed(const std::string& notice) {
    WebPage::ShowNotice(notice);
    WebPage::StopFrames();
    return WebGame::Step::failed;
}

// Starts queued lines until one needs frames; settles each finished line's Promise.
void startCommands(WebGame& g) {
    while (!g.command || !g.runner->busy()) {
        if (g.command) {
            std::string out = g.output;
            if (!out.empty() && out.back() == '\n') out.pop_back();
            WebScriptBridge::Resolve(g.command->id, out);
            g.command.reset();
        }
        std::optional<WebScriptBridge::Line> next = WebScriptBridge::Next();
        if (!next) return;
        std::string error;
        g.output.clear();
        if (!g.runner->Start(next->text, ++g.lineNo, g.output, error)) {
            WebScriptBridge::Reject(next->id, error);
            continue;
        }
        g.command = std::move(next);
    }
}

// A layer button pressed: down at its control's centre now, up one frame later, through the
// event system like a finger (whatever lies in front of the control gets it, as it would).
void pressFromLayer(WebGame& g) {
    if (g.releaseAt) {
        g.world.input().Queue(PointerEvent{PointerEvent::Kind::Up, *g.releaseAt});
        g.releaseAt.reset();
        return;
    }
    std::optional<std::string> path = WebAccessibility::NextPress();
    if (!path) return;
    GameObject* obj = g.world.Find(*path);
    if (!obj || !obj->activeInHierarchy()) return;
    Vec2 c = ScriptRunner::CentreOf(*obj);
    g.world.input().Queue(PointerEvent{PointerEvent::Kind::Down, c});
    g.releaseAt = c;
}

// The layer of buttons follows the front-most panel a few times a second (a panel easing in
// moves its buttons every frame; the layer need not); what is said goes out at once.
void mirror(WebGame& g) {
    if (ScreenReader* r = ScreenReader::Instance()) {
        if (r->instanceId() != g.toldBy) {
            g.toldBy = r->instanceId();
            g.told = 0;
        }
        std::string text;
        for (auto& s : r->Since(g.told)) text += (text.empty() ? "" : " ") + s.text;
        if (!text.empty()) WebAccessibility::Announce(text);
    }
    if (g.mirrorWait-- > 0) return;
    g.mirrorWait = 5;
    // The window's points are the page's CSS px: the canvas fills the page from its corner.
    Json j = App::AccessibleJson(ScreenReader::Collect());
    WebAccessibility::ShowControls(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The sound output opens on the first frame after the visitor's first tap, click or key, in
// time for the sound that tap makes; the silent clock kept game time until then.
void openAudio(WebGame& g) {
    if (g.soundOpen || !WebPage::userActivated()) return;
    g.soundOpen = true;
    SdlAudioDevice::Init(g.world);
}

// The pictures of a group that arrived after the menu are made in slices of frames too, not all
// at once when a panel first shows them.
void makeArrivedPictures(WebGame& g) {
    if (uint64_t n = ResourceGroups::Arrivals(); n != g.arrivals) {
        g.arrivals = n;
        for (std::string& p : allPictures())
            if (std::find(g.pictures.begin(), g.pictures.end(), p) == g.pictures.end())
                g.pictures.push_back(std::move(p));
    }
    if (g.picture < g.pictures.size()) makePictures(g);
}

void frame() {
    WebGame& g = *game;
    if (g.step < g.steps.size()) {
        // A failed step has stopped the loop and said why.
        WebGame::Step r = g.steps[g.step]();
        if (r == WebGame::Step::failed) return;
        if (r == WebGame::Step::done) ++g.step;
        float part = g.pictures.empty() ? 0.0f : static_cast<float>(g.picture) / g.pictures.size();
        WebPage::ShowStartupProgress((g.step + (g.step < g.steps.size() ? part : 0.0f)) /
                                     g.steps.size());
        if (g.step == g.steps.size()) {
            // The first frame's time step starts now, not at the page's start.
            g.backend.FrameDelay(0);
            // The loading panel's bar goes on from where the page's stopped: one bar.
            PanelLoading::ContinueBarFrom(WebPage::SplashShown());
        }
        return;
    }
    Canvas::SetDeviceInsets(WebPage::safeAreaInsets());
    WebResourceGroups::Poll();
    makeArrivedPictures(g);
    g.backend.PumpEvents(g.world);
    startCommands(g);
    if (g.hidden) {
        // The browser stops animation frames of a hidden page; where it still sends some,
        // game time stands still all the same, and the time away is forgotten.
        g.backend.FrameDelay(0);
        return;
    }
    if (g.resync) {
        g.backend.FrameDelay(0);
        g.resync = false;
    }
    openAudio(g);
    if (g.command && g.runner->busy()) g.runner->BeforeFrame();
    pressFromLayer(g);
    // The browser paces the frames; only the time since the last one is asked for.
    double dt = g.backend.FrameDelay(0);
    g.world.Step(dt);
    g.backend.Render(g.world);
    mirror(g);
    if (!g.drawn) {
        g.drawn = true;
        // What the first menu does not need comes now, beside it.
        WebResourceGroups::Fetch();
        WebScriptBridge::MarkReady();
    }
    startCommands(g);
}
}  // namespace

int main() {
    Log::SetConsoleLevel(LogLevel::Warning);
    WebPage::ApplySystemLanguages();
    WebResourceGroups::Expect();
    if (std::string why = WebPage::storageProblem(); !why.empty()) {
        Log::Warning("progress will not be kept after this visit: " + why);
        WebPage::ShowNotice(
            "This browser does not let the game keep your progress (private browsing?).");
    }
    Device::SetReachabilitySource(WebPage::reachability);
    config.assets = "/assets";
    config.dataDir = "/data";
    config.wrapStore = [](std::unique_ptr<SettingsStore> file) -> std::unique_ptr<SettingsStore> {
        return std::make_unique<WebSettingsStore>(std::move(file));
    };

    game = new WebGame();
    WebGame& g = *game;
    using Step = WebGame::Step;
    // SQLite's code compiled by the browser a statement a frame, then the store opened.
    g.steps.push_back([] {
        // Half statements of a few ms share a frame; the largest has one to itself.
        return forAFewMs(4, [] { return game->storeWarmUp.Step(); }) ? Step::done : Step::again;
    });
    g.steps.push_back([] {
        try {
            GameStartup::PrepareProcess(config);
        } catch (const StartupError& e) {
            Log::Error(std::string("the game cannot start: ") + e.what());
            return startupFailed("The game cannot start: " + std::string(e.what()));
        }
        WebGame& g = *game;
        App::AddGameProviders(g.dump);
        g.hooks = App::ScriptHooks(g.dump);
        // Frames are the browser's: the runner's own loop is never used here.
        g.hooks.runFrame = [] { return true; };
        g.runner = std::make_unique<ScriptRunner>(g.world, g.hooks);
        return Step::done;
    });
    // The window's parts, each a frame of its own: the window (the canvas at its size), the
    // canvas's WebGL context, the renderer (its shaders), the fonts, then a first draw of each
    // kind (its shader program linked).
    g.steps.push_back([] {
        WebGame& g = *game;
        g.window.width = WebPage::viewportWidth();
        g.window.height = WebPage::viewportHeight();
        if (!g.backend.OpenWindow(g.window))
            return startupFailed("The game cannot draw in this browser.");
        return Step::done;
    });
    g.steps.push_back([] {
        WebPage::PrepareCanvasContext();
        return Step::done;
    });
    g.steps.push_back([] {
        WebGame& g = *game;
        if (!g.backend.OpenRenderer(g.window))
            return startupFailed("The game cannot draw in this browser.");
        return Step::done;
    });
    g.steps.push_back([] {
        WebGame& g = *game;
        if (!g.backend.OpenFonts(g.window))
            return startupFailed("The game cannot draw in this browser.");
        return Step::done;
    });
    g.steps.push_back([] { return game->backend.PrepareDrawing() ? Step::done : Step::again; });
    g.steps.push_back([] {
        WebGame& g = *game;
        // Silent until the visitor first interacts: the browser would hold the sound back
        // anyway, and opening its output is one of start-up's costliest calls (openAudio).
        AudioSystem::InitHeadless(g.world);
        WebUrlOpener::Install();
        WebHaptics::Install();
        WebPage::WatchVisibility([](bool hidden) {
            // The desktop's background rule: game time and sound stand still while away.
            game->hidden = hidden;
            if (!hidden) game->resync = true;
            AudioSystem::SetPaused(hidden);
        });
        g.hidden = WebPage::hidden();
        if (g.hidden) AudioSystem::SetPaused(true);
        return Step::done;
    });
    // The scene's templates, sounds and pictures' sizes, read and parsed a few a frame into
    // the resources' caches, so loading the scene only builds it.
    g.steps.push_back([] {
        WebGame& g = *game;
        if (!g.listed) {
            g.listed = true;
            for (const std::string& p : resourcesIn("Prefabs", {".json"}))
                g.reads.push_back([p] { Resources::LoadPrefab(p); });
            for (const std::string& p : allPictures())
                g.reads.push_back([p] { Resources::LoadSprite(p); });
            for (const std::string& p : resourcesIn("Sounds", {".wav"}))
                g.reads.push_back([p] { AudioClip::Load(p); });
            return Step::again;  // the folders' listing is this frame's share
        }
        return aFewAFrame(g, 6) ? Step::done : Step::again;
    });
    g.steps.push_back([] {
        WebGame& g = *game;
        try {
            GameStartup::LoadScene(g.world, config.scene);
        } catch (const StartupError& e) {
            Log::Error(std::string("the game cannot start: ") + e.what());
            return startupFailed("The game cannot start: " + std::string(e.what()));
        }
        g.pictures = allPictures();
        return Step::done;
    });
    // The pictures, over as many frames as they take.
    g.steps.push_back([] { return makePictures(*game) ? Step::done : Step::again; });
    WebPage::RunFrames(frame);
    return 0;
}
