// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

class Prefab;
class Sprite;
class Material;

// A resource path that would leave the assets root.
class ResourcePathError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Resources by path under the assets root: "Prefabs/UI/PanelGame" is
// <root>/Prefabs/UI/PanelGame.json, "Sounds/tap" is <root>/Sounds/tap.wav, "langs" is
// <root>/langs.csv. Paths with "..", a leading '/' or a drive are refused with an error.
// Loaded assets are cached by path.
// A path not under the root is looked up under the generated root next: the build folder's
// `generated` folder, where the build draws the sprites and synthesises the sounds, so the
// checkout holds only what is written by hand. An installed tree has everything in one folder
// and no generated root.
class Resources {
  public:
    static void SetRoot(const std::filesystem::path& dir);
    static const std::filesystem::path& Root();
    // Root from $CLUSTERPOP_ASSETS, else found from the executable's place (an installed
    // tree's share/clusterpop, a checkout's assets above the build folder), else ./assets.
    static std::filesystem::path DefaultRoot();
    static void SetGeneratedRoot(const std::filesystem::path& dir);  // empty: none
    static const std::filesystem::path& GeneratedRoot();
    // The `generated` folder of the build the executable lies in (the nearest folder above it
    // with a CMakeCache.txt and a `generated` folder), else none.
    static std::filesystem::path DefaultGeneratedRoot();

    // The file for a resource path with one of the given extensions, if it exists.
    static std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                        std::initializer_list<const char*> exts);
    static void CheckPath(const std::string& path);  // throws ResourcePathError
    // Resolve for an asset the game can go on without (a template, sprite, material, sound): a
    // refused path (one that leaves the assets folder, a link out of it) is reported once as
    // an error and reads as a missing file, so it never escapes a button's handler.
    static std::optional<std::filesystem::path> ResolveAsset(
        const std::string& path, std::initializer_list<const char*> exts, const char* kind);

    static std::optional<std::string> LoadText(const std::string& path);  // .csv .txt .json
    // Null when there is no such template; a broken file is logged as an error naming it.
    static std::shared_ptr<Prefab> LoadPrefab(const std::string& path);
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    // True the first time since the cache was last cleared: a resource that fails is reported
    // once, not on every use.
    static bool FirstReport(const std::string& what);
    static std::shared_ptr<Material> LoadMaterial(const std::string& path);
    static void ClearCache();
};
