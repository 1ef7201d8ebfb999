// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

// The arrows between the folders of src/ point down: app and sim over ui, ui over game, game
// over the services, the player record, localisation and utilities, and all of them over the
// engine in platform/. The engine's backends and the libraries under them stay inside their
// own folders. This reads every #include line of src/ and names each arrow that breaks that.
namespace fs = std::filesystem;

namespace {
const fs::path kSrc = fs::path(CLUSTERPOP_SOURCE_DIR) / "src";

// Folder of a file or of an include target: "game", "platform/ui", ...
std::string folderOf(const std::string& relative) {
    auto slash = relative.find('/');
    if (slash == std::string::npos) return "";
    std::string top = relative.substr(0, slash);
    if (top != "platform") return top;
    auto second = relative.find('/', slash + 1);
    return second == std::string::npos ? top : relative.substr(0, second);
}

bool isBackend(const std::string& folder) {
    return folder == "platform/sdl" || folder == "platform/web" || folder == "platform/headless";
}

// The game's own folders from the top down; a folder may include the ones after it.
const std::vector<std::string> kGameOrder = {"ui",           "game",   "services",
                                             "localisation", "player", "util"};

int rankOf(const std::string& folder) {
    for (size_t i = 0; i < kGameOrder.size(); ++i)
        if (kGameOrder[i] == folder) return static_cast<int>(i);
    return -1;
}

// Headers of the engine's own plumbing: the game's folders never need them.
const std::set<std::string> kEngineOnly = {
    "platform/audio/AudioDevice.h",
    "platform/audio/AudioMixer.h",
    "platform/ui/CanvasFit.h",
    "platform/ui/ImageMesh.h",
    "platform/ui/TextLayout.h",
    "platform/scene/TemplateLoader.h",
    "platform/store/SqliteSettingsStore.h",
    "platform/store/MemorySettingsStore.h",
};

// Empty when `from` (a folder) may include `target` (a path under src/).
std::string verdict(const std::string& from, const std::string& target) {
    std::string to = folderOf(target);
    if (to.empty() || to == from) return "";
    bool fromPlatform = from.rfind("platform", 0) == 0;
    bool toPlatform = to.rfind("platform", 0) == 0;
    if (fromPlatform) {
        if (!toPlatform) return "the engine includes game code";
        if (isBackend(to) && !(from == "platform/audio" && to == "platform/headless"))
            return "a backend is reached from outside its folder";
        return "";
    }
    if (from == "app") return "";
    if (from == "sim") {
        if (isBackend(to)) return "the simulator reaches a window backend";
        return "";
    }
    if (toPlatform) {
        if (isBackend(to)) return "game code reaches a backend";
        if (kEngineOnly.count(target)) return "game code reaches the engine's own plumbing";
        return "";
    }
    int a = rankOf(from), b = rankOf(to);
    if (a < 0 || b < 0) return "an unknown folder";
    if (b <= a) return "an arrow that goes up or sideways";
    return "";
}

struct Library {
    std::regex pattern;
    std::string folder;
};
}  // namespace

TEST(LayersTest, TheMatrixAllowsDownAndRefusesUpAndSideways) {
    EXPECT_EQ(verdict("ui", "game/PanelGame.h"), "");
    EXPECT_EQ(verdict("game", "services/SimplePool.h"), "");
    EXPECT_EQ(verdict("game", "platform/core/World.h"), "");
    EXPECT_NE(verdict("game", "ui/GameUtil.h"), "");
    EXPECT_NE(verdict("services", "game/Ball.h"), "");
    EXPECT_NE(verdict("player", "services/Timer.h"), "");
    EXPECT_NE(verdict("ui", "platform/sdl/SdlBackend.h"), "");
    EXPECT_NE(verdict("ui", "platform/store/SqliteSettingsStore.h"), "");
    EXPECT_NE(verdict("platform/core", "game/Ball.h"), "");
    EXPECT_NE(verdict("platform/ui", "platform/sdl/SdlRenderer.h"), "");
    EXPECT_EQ(verdict("app", "platform/sdl/SdlBackend.h"), "");
    EXPECT_NE(verdict("sim", "platform/sdl/SdlBackend.h"), "");
}

TEST(LayersTest, EveryIncludeOfTheSourcesPointsDown) {
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    // Third-party libraries live behind one folder each.
    const std::vector<Library> libraries = {
        {std::regex(R"(^SDL)"), "platform/sdl"},
        {std::regex(R"(^emscripten)"), "platform/web"},
        {std::regex(R"(^box2d/)"), "platform/physics"},
        {std::regex(R"(^sqlite3)"), "platform/store"},
    };
    std::vector<std::string> broken;
    int files = 0;
    for (auto& entry : fs::recursive_directory_iterator(kSrc)) {
        auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::string rel = fs::relative(entry.path(), kSrc).generic_string();
        std::string from = folderOf(rel);
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string target = m[2];
            std::string why;
            if (m[1] == "\"") {
                why = verdict(from, target);
            } else {
                for (auto& lib : libraries)
                    if (std::regex_search(target, lib.pattern) && from != lib.folder)
                        why = "<" + target + "> belongs to " + lib.folder;
                if (target.rfind("nlohmann/", 0) == 0 && from.rfind("platform", 0) != 0)
                    why = "<" + target + "> is reached through platform/scene/Json.h";
            }
            if (!why.empty())
                broken.push_back(rel + ":" + std::to_string(n) + " includes " + target + ": " +
                                 why);
        }
    }
    EXPECT_GT(files, 100) << "the sources were not found under " << kSrc;
    for (auto& b : broken) ADD_FAILURE() << b;
}
