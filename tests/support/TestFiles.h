// SPDX-License-Identifier: MIT
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// File helpers several test files share (one definition, so the files can build together).

// The shipped assets folder: the one CTest names, else the source tree's.
inline std::filesystem::path shippedAssets() {
    if (const char* env = std::getenv("CLUSTERPOP_ASSETS"); env && *env) return env;
    return std::filesystem::path(CLUSTERPOP_SOURCE_DIR) / "assets";
}

// The sprites and sounds the build generates, in the build folder.
inline std::filesystem::path generatedAssets() {
    return std::filesystem::path(CLUSTERPOP_BINARY_DIR) / "generated";
}

// A whole file's bytes (empty when it cannot be read).
inline std::vector<unsigned char> readFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A path in single quotes for a shell command line.
inline std::string shellQuoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}
