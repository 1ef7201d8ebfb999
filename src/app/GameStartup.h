// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/device/Device.h"

class SettingsStore;
class World;

// A start-up that cannot go on; the message is meant for the player's terminal.
class StartupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The one start-up of the game, shared by the windowed game, the headless runner and the
// simulator: resource root, settings store, seed and reachability for the process, then a world
// with its audio and the scene.
class GameStartup {
  public:
    struct Config {
        std::filesystem::path assets;   // empty: the checkout's or the installed resources
        std::filesystem::path dataDir;  // settings.db there; empty: an in-memory store
        std::optional<uint64_t> seed;
        std::optional<NetworkReachability> reachability;
        std::string scene = "Scenes/Main";
        // Runs on the store before the game reads it (the simulator's returning player).
        std::function<void(SettingsStore&)> prepareStore;
        // A platform's store around the file store (the browser writes its storage back after
        // each write); null keeps the file store as it is.
        std::function<std::unique_ptr<SettingsStore>(std::unique_ptr<SettingsStore>)> wrapStore;
    };

    // Resource root, settings store, seed and reachability. Throws StartupError.
    static void PrepareProcess(const Config& s);
    // Loads the scene into `world`, whose audio is already set up. Throws StartupError.
    static void LoadScene(World& world, const std::string& scene);
    // Both steps with the headless audio clock: the runner, the simulator and the tools.
    static std::unique_ptr<World> StartHeadless(const Config& s);
};
