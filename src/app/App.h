#pragma once

struct Options;
class World;
class StateDump;
class ScriptRunner;

// The program: parses options, sets up the resources, the settings store and the backend,
// loads the scene and runs it, windowed or headless, with or without a script.
class App {
public:
    static int Main(int argc, char** argv);
    // Game-specific keys of the state dump and the script hooks that need the game.
    static void AddGameProviders(StateDump& dump);
};
