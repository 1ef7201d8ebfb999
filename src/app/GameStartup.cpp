// SPDX-License-Identifier: MIT
#include "app/GameStartup.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Settings.h"
#include "platform/store/SqliteSettingsStore.h"

// Turns a Config into process-wide state first and a world second. StartHeadless chains the steps:
// PrepareProcess, a new world, its audio, then LoadScene. A caller with another kind of audio runs
// PrepareProcess and LoadScene itself and sets the audio up in between.
void GameStartup::PrepareProcess(const Config& s) {
    Resources::SetRoot(s.assets.empty() ? Resources::DefaultRoot() : s.assets);
    if (!std::filesystem::exists(Resources::Root() / "Scenes"))
        throw StartupError("assets folder '" + Resources::Root().string() +
                           "' not found or incomplete (use --assets DIR)");
    std::unique_ptr<SettingsStore> store;
    if (s.dataDir.empty())
        store = std::make_unique<MemorySettingsStore>();
    else
        store = std::make_unique<SqliteSettingsStore>(s.dataDir / "settings.db");
    // This hook gets the bare store, before wrapStore takes ownership, so its writes do not pass
    // through the wrapper.
    if (s.prepareStore) s.prepareStore(*store);
    if (s.wrapStore) store = s.wrapStore(std::move(store));
    Settings::Install(std::move(store));
    if (s.seed) Random::Seed(*s.seed);
    if (s.reachability) Device::SetReachabilityOverride(*s.reachability);
}

void GameStartup::LoadScene(World& world, const std::string& scene) {
    try {
        world.LoadScene(scene);
    } catch (const std::exception& e) {
        // Only the message survives, so callers have a single type to catch.
        throw StartupError(e.what());
    }
}

std::unique_ptr<World> GameStartup::StartHeadless(const Config& s) {
    PrepareProcess(s);
    auto world = std::make_unique<World>();
    AudioSystem::InitHeadless(*world);
    LoadScene(*world, s.scene);
    return world;
}
