// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>
#include <vector>

// One command-line option as --help and the manual page both describe it, from one table so
// the two never drift apart.
struct OptionSpec {
    const char* name;   // "--window"
    const char* value;  // what follows it ("WxH"), or "" for a switch
    const char* help;   // one line; "{data-dir}" stands for the default data folder
};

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
    static const std::vector<OptionSpec>& Table();
    static std::string Usage();
    // The manual page clusterpop(6) in roff, for the given version and release date.
    static std::string ManPage(const std::string& version, const std::string& date);
    static std::string DefaultDataDir();
};
