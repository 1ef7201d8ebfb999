// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A large picture shipped as horizontal strips, so it can be decoded and uploaded a strip at a
// time (the browser build's sky: one decode of it held the page for 50 ms). NAME.strips is a
// text file naming the strips top to bottom, one PNG file name a line, each beside it in its
// folder; all have the picture's width.
class StripSet {
  public:
    struct Strip {
        std::filesystem::path file;
        int64_t height = 0;
    };
    static constexpr const char* kExtension = ".strips";

    // The strips of `file` with the picture's size; false, with why, when the list or a strip
    // is missing, is not a PNG, names a file outside its folder, or widths differ.
    static bool Read(const std::filesystem::path& file, std::vector<Strip>& strips, int64_t& width,
                     int64_t& height, std::string& why);
    static bool IsStripSet(const std::string& file);
};
