// SPDX-License-Identifier: MIT
#include "platform/ui/StripSet.h"

#include <fstream>

#include "platform/ui/ImageCheck.h"

namespace fs = std::filesystem;

namespace {
// A plain file name: no folder, no way up, nothing hidden.
bool plainName(const std::string& name) {
    // The empty test must come first, as it guards name[0]; the leading dot test also refuses
    // "..".
    if (name.empty() || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

// The size test keeps the subtraction from wrapping below zero and asks for a name before the
// extension: "sky.strips" counts, a bare ".strips" does not.
bool StripSet::IsStripSet(const std::string& file) {
    const std::string ext = kExtension;
    return file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0;
}

bool StripSet::Read(const fs::path& file, std::vector<Strip>& strips, int64_t& width,
                    int64_t& height, std::string& why) {
    // A later failure can leave the strips read so far in the outputs, so they count only when the
    // result is true.
    strips.clear();
    width = height = 0;
    std::ifstream in(file);
    if (!in) {
        why = "its list of strips cannot be read";
        return false;
    }
    std::error_code ec;
    // Made canonical so that it can equal the parent of a strip's canonical path below, even when
    // the list's folder is reached through a link.
    const fs::path folder = fs::canonical(file.parent_path(), ec);
    if (ec) {
        why = "its folder cannot be read";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!plainName(line)) {
            why = "strip '" + line + "' is not a plain file name beside the list";
            return false;
        }
        fs::path strip = folder / line;
        // A link may not lead the strip out of its folder.
        fs::path real = fs::canonical(strip, ec);
        // ec must be tested before is_regular_file, which overwrites it.
        if (ec || real.parent_path() != folder || !fs::is_regular_file(real, ec)) {
            why = "strip '" + line + "' is missing or lies outside the list's folder";
            return false;
        }
        int64_t w = 0, h = 0;
        if (!ImageCheck::PngSize(real, w, h) || w <= 0 || h <= 0) {
            why = "strip '" + line + "' is not a PNG file";
            return false;
        }
        // The first strip sets the width and heights add up: 2048x256 and 2048x128 give 2048x384.
        if (!strips.empty() && w != width) {
            why = "strip '" + line + "' is " + std::to_string(w) + " pixels wide, not " +
                  std::to_string(width);
            return false;
        }
        width = w;
        height += h;
        strips.push_back({real, h});
        // The result is still true, perhaps with strips left out, so the caller has to compare the
        // height with kMaxSide.
        if (height > ImageCheck::kMaxSide) break;  // refused by its size; no need to read on
    }
    if (strips.empty()) {
        why = "its list names no strips";
        return false;
    }
    return true;
}
