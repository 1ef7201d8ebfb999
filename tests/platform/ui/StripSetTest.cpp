// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Resources.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/StripSet.h"

namespace fs = std::filesystem;

namespace {
// A folder of strips: a.png and b.png 10 pixels wide, c.png 12 wide, and a text file.
class StripSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("cp-strips-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Sprites");
        png("a.png", 10, 4);
        png("b.png", 10, 3);
        png("c.png", 12, 3);
        std::ofstream(dir / "Sprites" / "note.txt") << "not a picture";
        fs::create_directories(dir / "elsewhere");
        // png() writes below Sprites, so the leading ".." is what places this file outside it. It
        // is a real PNG of the matching width, so only its location can get it refused.
        png("../elsewhere/out.png", 10, 2);
    }
    void TearDown() override {
        // The root is shared by the whole process, so it is put back before the folder it may
        // point to is deleted.
        Resources::SetRoot(Resources::DefaultRoot());
        fs::remove_all(dir);
    }
    void png(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, 0xff336699u);
        ASSERT_EQ(IMG_SavePNG(s, (dir / "Sprites" / name).c_str()), 0);
        SDL_FreeSurface(s);
    }
    // Each call overwrites the same file, so a case replaces the list before it. The temporary
    // stream closes at the end of its statement, which puts the text on disk before the path is
    // returned.
    fs::path list(const std::string& text) {
        fs::path p = dir / "Sprites" / "sky.strips";
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir;
};

TEST_F(StripSetTest, TheStripsGiveThePicturesSizeInOrder) {
    std::vector<StripSet::Strip> strips;
    int64_t w = 0, h = 0;
    std::string why;
    // The blank line and the CRLF ending are tolerated, and a strip listed twice counts twice: 4 +
    // 3 + 4 = 11 pixels high, while the width stays 10.
    ASSERT_TRUE(StripSet::Read(list("a.png\nb.png\r\n\na.png\n"), strips, w, h, why)) << why;
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 11);
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_EQ(strips[1].file.filename(), "b.png");
    EXPECT_EQ(strips[1].height, 3);

    // The game finds it under the sprite's own path, with the whole picture's size.
    Resources::SetRoot(dir);
    auto sprite = Resources::LoadSprite("Sprites/sky");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pixelWidth(), 10);
    EXPECT_EQ(sprite->pixelHeight(), 11);
    EXPECT_TRUE(StripSet::IsStripSet(sprite->file()));
}

TEST_F(StripSetTest, AListThatCannotBeDrawnSaysWhy) {
    // The link's own name is plain, so it passes the name check and is refused only for where it
    // leads.
    fs::create_symlink(dir / "elsewhere" / "out.png", dir / "Sprites" / "link.png");
    const struct {
        const char* text;
        const char* said;
    } cases[] = {
        {"", "names no strips"},
        {"a.png\nmissing.png\n", "missing.png"},
        {"a.png\nc.png\n", "12 pixels wide, not 10"},
        {"note.txt\n", "not a PNG"},
        {"../elsewhere/out.png\n", "not a plain file name"},
        {"/etc/passwd\n", "not a plain file name"},
        {".hidden\n", "not a plain file name"},
        {"link.png\n", "outside the list's folder"},
    };
    for (const auto& c : cases) {
        std::vector<StripSet::Strip> strips;
        int64_t w = 0, h = 0;
        std::string why;
        EXPECT_FALSE(StripSet::Read(list(c.text), strips, w, h, why)) << c.text;
        // Only a fragment is compared, which leaves the rest of the message free to change.
        EXPECT_NE(why.find(c.said), std::string::npos) << c.text << ": " << why;
    }
    std::vector<StripSet::Strip> strips;
    int64_t w = 0, h = 0;
    std::string why;
    EXPECT_FALSE(StripSet::Read(dir / "Sprites" / "none.strips", strips, w, h, why));
}
}  // namespace
