// SPDX-License-Identifier: MIT
// The game in a browser: the same scene, store and script language as the desktop, on the
// browser's animation frames. The page's side is in src/platform/web.
#include <memory>
#include <string>

#include "app/App.h"
#include "app/GameStartup.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebScriptBridge.h"
#include "platform/web/WebSettingsStore.h"
#include "platform/web/WebUrlOpener.h"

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
};
WebGame* game = nullptr;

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

void frame() {
    WebGame& g = *game;
    Canvas::SetDeviceInsets(WebPage::safeAreaInsets());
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
    if (g.command && g.runner->busy()) g.runner->BeforeFrame();
    // The browser paces the frames; only the time since the last one is asked for.
    double dt = g.backend.FrameDelay(0);
    g.world.Step(dt);
    g.backend.Render(g.world);
    if (!g.drawn) {
        g.drawn = true;
        WebScriptBridge::MarkReady();
    }
    startCommands(g);
}
}  // namespace

int main() {
    Log::SetConsoleLevel(LogLevel::Warning);
    WebPage::ApplySystemLanguages();
    if (std::string why = WebPage::storageProblem(); !why.empty()) {
        Log::Warning("progress will not be kept after this visit: " + why);
        WebPage::ShowNotice(
            "This browser does not let the game keep your progress (private browsing?).");
    }
    Device::SetReachabilitySource(WebPage::reachability);
    GameStartup::Config config;
    config.assets = "/assets";
    config.dataDir = "/data";
    config.wrapStore = [](std::unique_ptr<SettingsStore> file) -> std::unique_ptr<SettingsStore> {
        return std::make_unique<WebSettingsStore>(std::move(file));
    };
    try {
        GameStartup::PrepareProcess(config);
    } catch (const StartupError& e) {
        Log::Error(std::string("the game cannot start: ") + e.what());
        WebPage::ShowNotice("The game cannot start: " + std::string(e.what()));
        return 1;
    }

    game = new WebGame();
    WebGame& g = *game;
    App::AddGameProviders(g.dump);
    g.hooks = App::ScriptHooks(g.dump);
    // Frames are the browser's: the runner's own loop is never used here.
    g.hooks.runFrame = [] { return true; };
    g.runner = std::make_unique<ScriptRunner>(g.world, g.hooks);

    SdlOptions so;
    so.width = WebPage::viewportWidth();
    so.height = WebPage::viewportHeight();
    if (!g.backend.Init(so)) {
        WebPage::ShowNotice("The game cannot draw in this browser.");
        return 1;
    }
    SdlAudioDevice::Init(g.world);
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
    try {
        GameStartup::LoadScene(g.world, config.scene);
    } catch (const StartupError& e) {
        Log::Error(std::string("the game cannot start: ") + e.what());
        WebPage::ShowNotice("The game cannot start: " + std::string(e.what()));
        return 1;
    }
    g.backend.FrameDelay(0);
    WebPage::RunFrames(frame);
    return 0;
}
