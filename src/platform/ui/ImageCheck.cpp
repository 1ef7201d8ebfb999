// SPDX-License-Identifier: MIT
#include "platform/ui/ImageCheck.h"

#include <fstream>

// Reads the size a PNG declares from its first 24 bytes and words a refusal for sizes that are out
// of range. PngSize writes its outputs only after the signature and the IHDR tag match, so on
// false they keep their old values.
bool ImageCheck::PngSize(const std::filesystem::path& file, int64_t& width, int64_t& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (b[i] != kSignature[i]) return false;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    // Big-endian; bytes widen before shifting so a high top byte cannot turn negative. 0, 0, 1, 0
    // gives 256.
    auto u32 = [&](int at) {
        return (int64_t{b[at]} << 24) | (int64_t{b[at + 1]} << 16) | (int64_t{b[at + 2]} << 8) |
               int64_t{b[at + 3]};
    };
    width = u32(16);
    height = u32(20);
    return true;
}

std::string ImageCheck::Refusal(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0)
        return "it declares " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    // Limits are inclusive: 4096 x 4096 is exactly 64 MiB and passes, 8192 x 4096 is 128 MiB and
    // does not.
    if (width > kMaxSide || height > kMaxSide || width * height * 4 > kMaxDecodedBytes)
        return "it declares " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels (" + std::to_string(width * height * 4 / (1024 * 1024)) +
               " MiB decoded); images up to " + std::to_string(kMaxSide) + " pixels a side and " +
               std::to_string(kMaxDecodedBytes / (1024 * 1024)) + " MiB decoded are drawn";
    return "";
}
