// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// What an image file declares, read from its header before anything is decoded: a tiny file
// may declare a picture of gigabytes, and decoding it would stall the game for a minute.
class ImageCheck {
  public:
    static constexpr int64_t kMaxSide = 8192;
    static constexpr int64_t kMaxDecodedBytes = 64ll * 1024 * 1024;  // RGBA, 4 bytes a pixel

    // Width and height from a PNG's IHDR chunk; false when the file is not a PNG.
    static bool PngSize(const std::filesystem::path& file, int64_t& width, int64_t& height);
    // Empty when a picture of this size may be decoded, else why not.
    static std::string Refusal(int64_t width, int64_t height);
};
