// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

// Command-line options of the game, the headless runner and the tools that drive them.
struct Options {
    bool headless = false;
    std::string script;   // file, or "-" for standard input
    std::string dataDir;  // default: the platform's preferences folder
    std::string assets;   // default: found next to the program
    std::string scene = "Scenes/Main";
    std::string font;
    std::string privacyUrl;
    bool offline = false;
    std::optional<unsigned long long> seed;
    int width = 540, height = 960;
    bool fullscreen = false;
    bool verbose = false;
    bool help = false;

    // Parses argv; on a bad option returns false and sets `error`.
    bool Parse(int argc, char** argv, std::string& error);
    static std::string Usage();
    static std::string DefaultDataDir();
};
