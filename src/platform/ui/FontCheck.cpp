// SPDX-License-Identifier: MIT
#include "platform/ui/FontCheck.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

std::string FontCheck::Problem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return "does not exist";
    if (fs::is_directory(st)) return "is a folder, not a font file";
    // A device or a pipe could be read for ever (or block): only plain files are fonts.
    if (!fs::is_regular_file(st)) return "is not a regular file (a device, a pipe or a socket)";
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("cannot be read (") + std::strerror(errno) + ")";
    char magic[4] = {};
    in.read(magic, 4);
    if (in.gcount() < 4) return "is too short to be a font";
    // sfnt versions: TrueType outlines, CFF outlines, Apple's TrueType, and a collection.
    const std::string m(magic, 4);
    if (m == std::string("\0\1\0\0", 4) || m == "OTTO" || m == "true" || m == "ttcf") return "";
    return "is not a TrueType or OpenType font";
}
