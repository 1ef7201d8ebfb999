// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

#include "app/ScriptRunner.h"
#include "platform/core/Math.h"
#include "platform/scene/Json.h"
#include "ui/ScreenReader.h"

struct Options;
class StateDump;
class World;

// The program: parses options, sets up the resources, the settings store and the backend,
// loads the scene and runs it, windowed or headless, with or without a script.
class App {
  public:
    static int Main(int argc, char** argv);
    // The script runner's hooks shared by every backend: dump, network switch, ball positions.
    static ScriptRunner::Hooks ScriptHooks(StateDump& dump);
    // The scene on the headless clock: the script, or ten seconds of demo and one dump.
    static int RunHeadless(const Options& opt, World& world, StateDump& dump,
                           ScriptRunner::Hooks hooks);
    // The scene in a window, until it is closed or the script ends. The dump gains the
    // window's counts of drawn and skipped frames.
    static int RunWindowed(const Options& opt, World& world, StateDump& dump,
                           ScriptRunner::Hooks hooks);
    // Game-specific keys of the state dump.
    static void AddGameProviders(StateDump& dump);
    // Options that the game's own settings take (the privacy address).
    static void ApplyGameOptions(const Options& opt);
    // The screen reader's surface as JSON: panel, title, the canvas's label, the page's
    // language tag and the controls (path, label, enabled, "rect" [x, y, w, h] in window
    // points, "on" for switches).
    static Json AccessibleJson(const ScreenReader::Surface& surface);
    // Canvas point of ball I of the level's remaining balls, for the script's `tapball`.
    static std::optional<Vec2> BallPosition(int index);
};
