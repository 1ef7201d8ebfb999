// SPDX-License-Identifier: MIT
// A --font that cannot be a font is named as what it is: a folder, a device, a text file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/FontCheck.h"

// Makes a folder and small files in a temporary directory, then checks what FontCheck::Problem
// says about each, along with a missing path and two device paths. An empty answer means that the
// file may be a font.
TEST(FontCheck, SaysWhatIsWrongWithAFontFile) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("cp-font-" + std::to_string(::getpid()));
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "empty.ttf");
    std::ofstream(dir / "notes.ttf") << "these are notes, not a font";
    std::ofstream(dir / "short.ttf") << "OT";
    // The length is given because the text contains zero bytes: without it the string would end at
    // the first one and the file would be empty.
    std::ofstream(dir / "font.ttf", std::ios::binary) << std::string("\0\1\0\0rest", 8);
    std::ofstream(dir / "cff.otf", std::ios::binary) << "OTTOrest";
    struct Case {
        std::string path;
        const char* problem;  // "" for one that may be a font
    } cases[] = {
        {(dir / "folder").string(), "is a folder, not a font file"},
        {"/dev/null", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {(dir / "missing.ttf").string(), "does not exist"},
        {(dir / "empty.ttf").string(), "is too short to be a font"},
        {(dir / "short.ttf").string(), "is too short to be a font"},
        {(dir / "notes.ttf").string(), "is not a TrueType or OpenType font"},
        {(dir / "font.ttf").string(), ""},
        {(dir / "cff.otf").string(), ""},
    };
    for (const Case& c : cases) {
        std::string got = FontCheck::Problem(c.path);
        if (!*c.problem)
            EXPECT_EQ(got, "") << c.path;
        else
            EXPECT_NE(got.find(c.problem), std::string::npos) << c.path << ": " << got;
    }
    // A real font is tried only on machines that have this one installed.
    if (fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
        EXPECT_EQ(FontCheck::Problem("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), "");
    }
    fs::remove_all(dir);
}
