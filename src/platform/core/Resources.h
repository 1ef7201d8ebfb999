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
class Resources {
  public:
    static void SetRoot(const std::filesystem::path& dir);
    static const std::filesystem::path& Root();
    // Root from $CLUSTERPOP_ASSETS, else found from the executable's place (an installed
    // tree's share/clusterpop, a checkout's assets above the build folder), else ./assets.
    static std::filesystem::path DefaultRoot();

    // The file for a resource path with one of the given extensions, if it exists.
    static std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                        std::initializer_list<const char*> exts);
    static void CheckPath(const std::string& path);  // throws ResourcePathError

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
