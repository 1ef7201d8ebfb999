// SPDX-License-Identifier: MIT
#include "app/App.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/GameStartup.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "game/Ball.h"
#include "game/BallCursor.h"
#include "game/ClusterPreview.h"
#include "game/GameManager.h"
#include "game/PanelGame.h"
#include "game/TumbleMode.h"
#include "game/TumbleProgress.h"
#include "localisation/i18n.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/ResourceGroups.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/scene/LoadContext.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlRumble.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlUrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontCheck.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"
#include "player/PlayerData.h"
#include "player/RunRecords.h"
#include "services/Sound.h"
#include "ui/GameSettings.h"
#include "ui/GameUtil.h"
#include "ui/GuideMask.h"
#include "ui/PanelLoading.h"
#include "ui/ScreenReader.h"

// Registers the game's part of the state dump, one named lambda per entry. Main calls this before
// a scene is loaded, so the lambdas look up panels and managers when they run and must not hold
// pointers to them. Where the object behind an entry is missing, the entry is usually null, so a
// dump can be taken at any moment of the start-up.
void App::AddGameProviders(StateDump& dump) {
    dump.AddProvider("player", [] {
        PlayerData& p = PlayerData::I();
        return Json{{"CurrLevel", p.CurrLevel()},   {"Score", p.Score()},
                    {"ScoreTemp", p.ScoreTemp()},   {"MusicOn", p.MusicOn()},
                    {"VibrateOn", p.VibrateOn()},   {"Guide", p.Guide()},
                    {"SilverCoin", p.SilverCoin()}, {"GoldCoin", p.GoldCoin()},
                    {"Diamond", p.Diamond()},       {"AchieveStep", p.AchieveStep()},
                    {"Novice", p.Novice()},         {"EliCount", p.EliCount()}};
    });
    // The loading panel's bar as drawn (0 to 1); null once the panel is gone or has no bar.
    dump.AddProvider("loadingBar", [] {
        PanelLoading* p = PanelLoading::Instance();
        Image* bar = p ? p->resSlider.get() : nullptr;
        return bar ? Json(bar->fillAmount) : Json(nullptr);
    });
    dump.AddProvider("canPlay", [] {
        GameManager* gm = GameManager::Instance();
        return Json(gm && gm->canPlay);
    });
    // The panel can exist before a level has been set up; both cases give null.
    dump.AddProvider("level", [] {
        PanelGame* pg = PanelGame::Instance();
        if (!pg || !pg->curLvData) return Json(nullptr);
        return Json{{"level", pg->curLvData->Level()}, {"target", pg->curLvData->Target_Score()}};
    });
    dump.AddProvider("balls", [] {
        Json out = Json::array();
        if (PanelGame* pg = PanelGame::Instance())
            for (auto& r : pg->mLeftBalls)
                if (Ball* b = r.get()) {
                    Vec3 p = b->gameObject()->position();
                    // Scaled from world units back to canvas units first, which is what ToWindow
                    // is given here. The window position is then rounded to hundredths: 123.4567
                    // becomes 123.46.
                    Vec2 w = Canvas::ToWindow(p.xy() * (1.0f / Canvas::kWorldPerUnit));
                    out.push_back({{"type", static_cast<int>(b->ballType)},
                                   {"x", p.x},
                                   {"y", p.y},
                                   {"px", std::round(w.x * 100.0f) / 100.0f},
                                   {"py", std::round(w.y * 100.0f) / 100.0f}});
                }
        return out;
    });
    dump.AddProvider("mode", [] {
        PanelGame* pg = PanelGame::Instance();
        return Json(pg && pg->tumble() ? "tumble" : "classic");
    });
    // Without a game panel there is nothing left to settle, so the answer is true and not null.
    dump.AddProvider("settled", [] {
        PanelGame* pg = PanelGame::Instance();
        return Json(!pg || pg->BoardSettled());
    });
    // Null in classic play. "charges" are those of the current attempt and "bank" those of the
    // saved progress, so the two can differ during a level.
    dump.AddProvider("tumble", [] {
        PanelGame* pg = PanelGame::Instance();
        TumbleMode* t = pg ? pg->tumble() : nullptr;
        if (!t) return Json(nullptr);
        Json charges = Json::object(), bank = Json::object(), stars = Json::object();
        // One index serves the name table and both charge counts, so they have to keep the same
        // order.
        for (int i = 0; i < TumbleProgress::kPowerUpCount; ++i) {
            const std::string& name = TumbleProgress::kPowerUps[static_cast<size_t>(i)];
            charges[name] = t->attempt().charges(i);
            bank[name] = t->progress().charges(i);
        }
        for (auto [level, n] : t->progress().allStars()) stars[std::to_string(level)] = n;
        // A button counts as armed only while its icon exists, the same test as in the "armed"
        // entry below; change both together.
        Button* armed = pg->propIcon ? pg->armedButton() : nullptr;
        Json queued = Json(nullptr);
        if (t->hasKeptTap()) queued = Json::array({t->keptPoint().x, t->keptPoint().y});
        // Before a level row is set, the number is worked out from playLevel() plus one: a
        // playLevel() of 4 is reported as level 5.
        return Json{{"level", pg->curLvData ? pg->curLvData->Level()
                                            : mathf::SaturatingAdd(t->playLevel(), 1)},
                    {"score", t->running()},
                    {"banked", t->banked()},
                    {"charges", charges},
                    {"bank", bank},
                    {"attempt", TumbleAttempt::StateName(t->attempt().state())},
                    {"armed", armed ? Json(armed->gameObject()->name()) : Json(nullptr)},
                    {"queued", queued},
                    {"stars", stars}};
    });
    // The power-up waiting for its target, by its button's name: its icon is on the board.
    dump.AddProvider("armed", [] {
        PanelGame* pg = PanelGame::Instance();
        Button* b = pg && pg->propIcon ? pg->armedButton() : nullptr;
        return b ? Json(b->gameObject()->name()) : Json(nullptr);
    });
    // Balls are reported by their position in mLeftBalls, found by comparing pointers. A previewed
    // ball that is no longer in that list adds no index.
    dump.AddProvider("preview", [] {
        ClusterPreview* cp = ClusterPreview::Instance();
        PanelGame* pg = PanelGame::Instance();
        if (!cp || !pg) return Json(nullptr);
        auto shown = cp->balls();
        if (shown.empty()) return Json(nullptr);
        Json idx = Json::array();
        for (Ball* b : shown)
            for (size_t i = 0; i < pg->mLeftBalls.size(); ++i)
                if (pg->mLeftBalls[i].get() == b) idx.push_back(i);
        return Json{{"balls", idx}, {"points", cp->shownPoints()}};
    });
    // The tutorial spotlight up now: its name, and the ball it points at (index into balls).
    dump.AddProvider("guide", [] {
        GameUtil* u = GameUtil::Instance();
        if (!u || !u->GetCurGuide()) return Json(nullptr);
        Json ball = Json(nullptr);
        GuideMask* mask = u->guideMask.get();
        Image* target = mask ? mask->target.get() : nullptr;
        // The spotlight can also point at something that is not a ball, such as a button; then no
        // game object matches and "ball" stays null.
        if (PanelGame* pg = PanelGame::Instance(); pg && target)
            for (size_t i = 0; i < pg->mLeftBalls.size(); ++i)
                if (Ball* b = pg->mLeftBalls[i].get(); b && b->gameObject() == target->gameObject())
                    ball = Json(i);
        return Json{{"name", *u->GetCurGuide()}, {"ball", ball}};
    });
    dump.AddProvider("cursor", [] {
        BallCursor* c = BallCursor::Find();
        // A missing cursor and a cursor that is on no ball both end up as a negative index,
        // reported as null.
        int i = c ? c->index() : -1;
        return i < 0 ? Json(nullptr) : Json(i);
    });
    dump.AddProvider("records", [] {
        // Shared by the best run and the list, so both have the same fields.
        auto run = [](const StoredRun& r) {
            return Json{{"level", r.level}, {"score", r.score}, {"date", r.date}};
        };
        Json list = Json::array();
        for (const StoredRun& r : RunRecords::List()) list.push_back(run(r));
        auto best = RunRecords::Best();
        return Json{{"best", best ? run(*best) : Json(nullptr)}, {"list", list}};
    });
    dump.AddProvider("language", [] { return Json(i18n::getLanguage()); });
    dump.AddProvider("modal", [] {
        GameObject* m = GameUtil::Instance() ? GameUtil::Instance()->modalObject() : nullptr;
        // The text is read whether or not the dialog is up, so an old message may still be there:
        // read "text" together with "shown".
        bool shown = m && m->activeInHierarchy();
        std::string text;
        if (m)
            if (GameObject* desc = m->Find("desc"))
                if (auto* t = desc->GetComponent<Text>()) text = t->text;
        return Json{{"shown", shown}, {"text", text}};
    });
    dump.AddProvider("accessible", [] { return AccessibleJson(ScreenReader::Collect()); });
    // Announcements since the previous dump; a new scene's reader starts its own count.
    auto told = std::make_shared<std::pair<int, uint64_t>>(0, 0);
    // `told` holds the reader's instance id and the count reached. It is shared through a pointer
    // because it has to outlive this function and carry over from one dump to the next.
    dump.AddProvider("said", [told] {
        Json out = Json::array();
        ScreenReader* r = ScreenReader::Instance();
        if (!r) return out;
        // Without this reset the old reader's count, say 12, would be applied to a new reader and
        // hide its first announcements.
        if (told->first != r->instanceId()) *told = {r->instanceId(), 0};
        for (auto& s : r->Since(told->second)) out.push_back(s.text);
        return out;
    });
    // The group fetched after the first menu, whether something waits for it, and the music.
    dump.AddProvider("resources", [] {
        // Indexed by the numeric value of the group's state, so the names must follow the order of
        // that enum, and a new state needs a name here.
        static const char* const kStates[] = {"arrived", "coming", "failed"};
        GameUtil* u = GameUtil::Instance();
        GameManager* gm = GameManager::Instance();
        return Json{
            {"later", kStates[static_cast<int>(ResourceGroups::Of(ResourceGroups::kLater))]},
            {"waiting", u && u->waitingForResources()},
            {"music", gm && gm->bgm && gm->bgm->playing()}};
    });
    dump.AddProvider("sounds", [] { return Json(AudioSystem::TakeStartedNames()); });
    dump.AddProvider("vibrations", [] { return Json(Haptics::TakeRecorded()); });
    dump.AddProvider("urls", [] { return Json(Device::TakeOpenedUrls()); });
}

// Turns one collected surface into JSON, with the controls in the order the surface lists them.
// The canvas label and the language tag are asked from ScreenReader directly and are not part of
// the surface passed in.
Json App::AccessibleJson(const ScreenReader::Surface& surface) {
    // A tenth of a point: a control at rest keeps the same numbers from frame to frame.
    auto tenth = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    Json controls = Json::array();
    for (const ScreenReader::Control& c : surface.controls) {
        Json j{{"path", c.path},
               {"label", c.label},
               {"enabled", c.enabled},
               {"rect", {tenth(c.rect.x), tenth(c.rect.y), tenth(c.rect.z), tenth(c.rect.w)}}};
        // Written for toggles only, so a control without "on" is not a toggle, which differs from
        // one that is switched off.
        if (c.toggle) j["on"] = c.on;
        controls.push_back(std::move(j));
    }
    return Json{{"panel", surface.name},
                {"title", surface.title},
                {"canvas", ScreenReader::CanvasLabel()},
                {"lang", ScreenReader::LanguageTag()},
                {"controls", controls}};
}

// A refused address does not stop the game; it leaves the default in place. Main sets the console
// level first and that level never goes above Warning, so the message is let through without
// --verbose too.
void App::ApplyGameOptions(const Options& opt) {
    if (!opt.privacyUrl.empty() && !GameSettings::SetPrivacyUrl(opt.privacyUrl))
        Log::Warning("--privacy-url '" + opt.privacyUrl +
                     "' is not an http or https address; keeping the default");
}

// Returns the ball's place in canvas units, the world position divided by kWorldPerUnit. With 72
// entries the valid indices are 0 to 71; a negative or larger index, a missing panel and a ball
// that is gone all give nullopt, which the caller has to check.
std::optional<Vec2> App::BallPosition(int index) {
    PanelGame* pg = PanelGame::Instance();
    if (!pg || index < 0 || index >= static_cast<int>(pg->mLeftBalls.size())) return std::nullopt;
    Ball* b = pg->mLeftBalls[index].get();
    if (!b) return std::nullopt;
    Vec3 p = b->gameObject()->position();
    return Vec2{p.x / Canvas::kWorldPerUnit, p.y / Canvas::kWorldPerUnit};
}

namespace {
// Runs a script from standard input ("-") or from a file and returns the exit status: the runner's
// own, or kScriptError when the file cannot be read.
int runScript(ScriptRunner& runner, const std::string& script) {
    if (script == "-") return runner.Run(std::cin, std::cout, std::cerr, true);
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    std::error_code ec;
    // The overload with an error code does not throw. For a missing path it returns false, and the
    // failed open below reports the problem.
    if (std::filesystem::is_directory(script, ec)) {
        std::cerr << "clusterpop: cannot read script '" << script << "': it is a folder\n";
        return ScriptRunner::kScriptError;
    }
    // Binary mode hands the script's bytes to the runner without line-end translation.
    std::ifstream in(script, std::ios::binary);
    if (!in) {
        std::cerr << "clusterpop: cannot read script '" << ScriptRunner::Quote(script) << "'\n";
        return ScriptRunner::kScriptError;
    }
    // The size limit applies to files only; standard input has already returned above.
    runner.LimitScriptBytes(ScriptRunner::kMaxScriptBytes);
    return runner.Run(in, std::cout, std::cerr, false);
}
}  // namespace

namespace {
// Maps the command line to the start-up settings. The reachability is set only for --offline and
// otherwise keeps the default of GameStartup::Config.
GameStartup::Config startupConfig(const Options& opt) {
    GameStartup::Config c;
    c.assets = opt.assets;
    c.dataDir = opt.dataDir.empty() ? Options::DefaultDataDir() : opt.dataDir;
    c.seed = opt.seed;
    if (opt.offline) c.reachability = NetworkReachability::NotReachable;
    c.scene = opt.scene;
    return c;
}

SdlOptions windowOptions(const Options& opt) {
    SdlOptions so;
    so.width = opt.width;
    so.height = opt.height;
    so.fullscreen = opt.fullscreen;
    so.fontPath = opt.font;
    return so;
}
}  // namespace

// Fills in the hooks that do not depend on how frames are produced. RunHeadless and RunWindowed
// add runFrame and setWindow to their own copy, and only the windowed one adds screenshot. The
// dump is captured by reference, so it has to outlive the hooks; Main's local does.
ScriptRunner::Hooks App::ScriptHooks(StateDump& dump) {
    ScriptRunner::Hooks hooks;
    hooks.dump = [&dump] { return dump.BuildLine(); };
    hooks.setNetwork = [](bool on) {
        Device::SetReachabilityOverride(on ? NetworkReachability::ReachableViaLocalAreaNetwork
                                           : NetworkReachability::NotReachable);
    };
    hooks.ballPosition = [](int i) { return BallPosition(i); };
    return hooks;
}

// Plays without a window. The canvas size and the shared font are set before LoadScene, so the
// scene is laid out with them from the start. A StartupError from loading is left for Main to
// report.
int App::RunHeadless(const Options& opt, World& world, StateDump& dump, ScriptRunner::Hooks hooks) {
    AudioSystem::InitHeadless(world);
    // No window, but the layout of one: --window WxH is the screen the game is laid out for,
    // and the dump's texts are measured with the real font where there is one.
    Canvas::SetWindow(static_cast<float>(opt.width), static_cast<float>(opt.height));
    std::unique_ptr<SdlTextCache> fonts = SdlTextCache::ForMeasuring(opt.font);
    // Declared after `fonts`, so it is destroyed first: TextFit lets go of the cache before the
    // cache is freed, also when an exception leaves this method.
    struct FontsDone {
        ~FontsDone() { TextFit::SetShared(nullptr); }
    } fontsDone;
    if (fonts) TextFit::SetShared(fonts.get());
    hooks.setWindow = [](int w, int h) {
        Canvas::SetWindow(static_cast<float>(w), static_cast<float>(h));
    };
    GameStartup::LoadScene(world, opt.scene);
    // There is no window to close, so a frame never tells the script to stop.
    hooks.runFrame = [&world] {
        world.StepFrames(1);
        return true;
    };
    ScriptRunner runner(world, hooks);
    if (!opt.script.empty()) return runScript(runner, opt.script);
    // Without a script: a short demo, ten seconds of the start-up flow, then the state.
    world.StepFrames(600);
    std::cout << dump.BuildLine() << "\n";
    return 0;
}

// Opens the window, loads the scene and then runs either the script or the plain frame loop. If
// the window cannot be opened it returns 1 before the audio device or the scene is touched; after
// that, a normal end and a StartupError both shut down the backend first and the audio second.
int App::RunWindowed(const Options& opt, World& world, StateDump& dump, ScriptRunner::Hooks hooks) {
    SdlBackend backend;
    if (!backend.Init(windowOptions(opt))) {
        std::cerr << "clusterpop: cannot open the game window (see the log above); "
                     "--headless runs without one\n";
        return 1;
    }
    // Captures the local backend, while the dump lives on in Main, so no dump may be built after
    // this method has returned. Headless dumps have no "render" entry.
    dump.AddProvider("render", [&backend] {
        return Json{{"drawn", backend.drawnFrames()},
                    {"skipped", backend.skippedFrames()},
                    {"renderer", backend.rendererName()}};
    });
    // Sound, links and rumble are connected before the scene loads, so whatever the scene starts
    // finds them in place.
    SdlAudioDevice::Init(world);
    SdlUrlOpener::Install();
    SdlRumble::Install();
    int status = 0;
    try {
        GameStartup::LoadScene(world, opt.scene);
        backend.FrameDelay(world.targetFrameRate());
        if (!opt.script.empty()) {
            // Passes on the backend's result: false once the window is closed, which lets the
            // script runner notice it.
            hooks.runFrame = [&] { return backend.RunFrame(world); };
            hooks.setWindow = [&](int w, int h) { backend.Resize(w, h); };
            // A request is only served by a drawn frame, so one is run at once. It can end in four
            // ways: the window closes, no frame is drawn, saving fails with a reason, or `why`
            // stays empty and the picture counts as saved.
            hooks.screenshot = [&](const std::string& file, std::string& why) {
                backend.RequestScreenshot(file);
                if (!backend.RunFrame(world)) {
                    why = "the window was closed";
                    return false;
                }
                // Still pending means the frame was skipped. The request is withdrawn, otherwise a
                // later frame could write the file after the script was told it had failed.
                if (backend.screenshotPending()) {
                    // Minimised: no frame was drawn to save.
                    backend.RequestScreenshot("");
                    why = "no frame was drawn (the window is minimised)";
                    return false;
                }
                why = backend.lastScreenshotError();
                return why.empty();
            };
            ScriptRunner runner(world, hooks);
            status = runScript(runner, opt.script);
        } else {
            // The body is empty because RunFrame does all the work of a frame; it returns false
            // when the game should end.
            while (backend.RunFrame(world)) {
            }
        }
    } catch (const StartupError&) {
        // The window is closed before the error travels on, so it is gone by the time Main prints
        // the reason.
        backend.Shutdown();
        AudioSystem::Shutdown();
        throw;
    }
    backend.Shutdown();
    AudioSystem::Shutdown();
    return status;
}

// Exit status: 2 for a bad command line or font, 1 for a failed start, 0 for --help, and otherwise
// what the chosen run mode returns. The options are checked before anything is prepared, so a
// mistyped command leaves no trace in the data folder.
int App::Main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!opt.Parse(argc, argv, error)) {
        std::cerr << "clusterpop: " << Log::Printable(error) << "\n";
        return 2;
    }
    if (opt.help) {
        std::cout << Options::Usage();
        return 0;
    }
    // Before anything starts, in both modes: the headless game draws no text, but a script
    // run with a bad --font would pass and then fail in a window.
    if (!opt.font.empty())
        if (std::string why = FontCheck::Problem(opt.font); !why.empty()) {
            std::cerr << "clusterpop: --font '" << Log::Printable(opt.font) << "' " << why
                      << "; give a TrueType font file such as DejaVuSans.ttf\n";
            return 2;
        }
    // Set before PrepareProcess, so its messages already follow the chosen level.
    Log::SetConsoleLevel(opt.verbose ? LogLevel::Info : LogLevel::Warning);
    try {
        GameStartup::PrepareProcess(startupConfig(opt));
        ApplyGameOptions(opt);
        // The dump refers to the world and is declared after it, so it is destroyed first. Both
        // live until the run mode has returned, which the hooks rely on.
        World world;
        StateDump dump(world);
        AddGameProviders(dump);
        return opt.headless ? RunHeadless(opt, world, dump, ScriptHooks(dump))
                            : RunWindowed(opt, world, dump, ScriptHooks(dump));
    } catch (const StartupError& e) {
        // The reason may quote a broken file's bytes.
        std::cerr << "clusterpop: " << Log::Printable(e.what()) << "\n";
        return 1;
    }
}
