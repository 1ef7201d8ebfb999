#include "app/App.h"

#include <fstream>
#include <iostream>

#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "platform/LoadContext.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SqliteSettingsStore.h"
#include "platform/World.h"

void App::AddGameProviders(StateDump&) {}

int App::Main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!opt.Parse(argc, argv, error)) {
        std::cerr << "clusterpop: " << error << "\n";
        return 2;
    }
    if (opt.help) {
        std::cout << Options::Usage();
        return 0;
    }
    Log::SetConsoleLevel(opt.verbose ? LogLevel::Info : LogLevel::Warning);
    Resources::SetRoot(opt.assets.empty() ? Resources::DefaultRoot() : std::filesystem::path(opt.assets));
    if (!std::filesystem::exists(Resources::Root())) {
        std::cerr << "clusterpop: assets folder '" << Resources::Root().string() << "' not found (use --assets DIR)\n";
        return 1;
    }
    std::string dataDir = opt.dataDir.empty() ? Options::DefaultDataDir() : opt.dataDir;
    Settings::Install(std::make_unique<SqliteSettingsStore>(std::filesystem::path(dataDir) / "settings.db"));
    if (opt.seed) Random::Seed(*opt.seed);

    World world;
    StateDump dump(world);
    AddGameProviders(dump);
    try {
        world.LoadScene(opt.scene);
    } catch (const std::exception& e) {
        std::cerr << "clusterpop: " << e.what() << "\n";
        return 1;
    }

    ScriptRunner::Hooks hooks;
    hooks.runFrame = [&] {
        world.StepFrames(1);
        return true;
    };
    hooks.dump = [&] { return dump.BuildLine(); };
    ScriptRunner runner(world, hooks);
    if (!opt.script.empty()) {
        if (opt.script == "-") return runner.Run(std::cin, std::cout, std::cerr, true);
        std::ifstream in(opt.script);
        if (!in) {
            std::cerr << "clusterpop: cannot read script '" << opt.script << "'\n";
            return 2;
        }
        return runner.Run(in, std::cout, std::cerr, false);
    }
    // Headless without a script: a short demo of one second.
    world.StepFrames(60);
    std::cout << dump.BuildLine() << "\n";
    return 0;
}
