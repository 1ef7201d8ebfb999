// SPDX-License-Identifier: MIT
// The sprite generator's output, as the build leaves it in its generated folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Checks the generated PNG sprites in three ways: header fields against a table of sizes, the mean
// colours of the balls against one another, and the bytes of two generator runs against each
// other. The first two tests only read the generated folder, so the build must have filled it
// beforehand; the third runs the generator itself and writes under the temporary directory. The
// size check decodes the big-endian header straight from the file bytes, while the colour check
// has SDL_image decode the pixels.
uint32_t BigEndian32(const unsigned char* p) {
    // The casts come before the shifts because a bare byte is promoted to signed int, and 0x80 or
    // more shifted left by 24 would not fit in it. Bytes 00 00 01 00 give 256.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct SpriteSize {
    const char* name;
    uint32_t width, height;
};

// The name is the file name without ".png". The size test walks this table, so a new sprite is
// checked only once it has a row here, and a changed size must be changed here too.
const SpriteSize kSprites[] = {
    {"ball_blue", 256, 256},
    {"ball_green", 256, 256},
    {"ball_purple", 256, 256},
    {"ball_red", 256, 256},
    {"ball_yellow", 256, 256},
    {"icon_bomb", 256, 256},
    {"icon_refresh", 256, 256},
    {"icon_lightning", 256, 256},
    {"icon_clearall", 256, 256},
    {"icon_pause", 128, 128},
    {"icon_music_on", 128, 128},
    {"icon_music_off", 128, 128},
    {"icon_vibrate_on", 128, 128},
    {"icon_vibrate_off", 128, 128},
    {"icon_close", 128, 128},
    {"icon_play", 128, 128},
    {"icon_home", 128, 128},
    {"icon_restart", 128, 128},
    {"icon_gear", 128, 128},
    {"icon_hand", 128, 128},
    {"icon_check", 128, 128},
    {"icon_star", 128, 128},
    {"icon_globe", 128, 128},
    {"btn_primary", 256, 128},
    {"btn_secondary", 256, 128},
    {"btn_round", 192, 192},
    {"panel_card", 256, 256},
    {"panel_header", 512, 128},
    {"bar_bg", 256, 64},
    {"bar_fill", 256, 64},
    {"dim", 1, 1},
    {"badge_good", 512, 256},
    {"badge_great", 512, 256},
    {"badge_excellent", 512, 256},
    {"bg_night", 1080, 1920},
    {"board_frame", 256, 256},
    {"particle_dot", 64, 64},
    {"particle_star", 64, 64},
    {"spark", 64, 64},
    {"ring", 256, 256},
    {"glow", 256, 256},
    {"lightning_line", 256, 64},
    {"flash_white", 64, 64},
    {"logo", 1024, 512},
};

// Mean colour of the opaque pixels, as hue (degrees) and Rec. 709 luma (0..1).
struct HueLuma {
    double hue, luma;
};

// Returns -1 for both values when the file can't be loaded. A real luma is between 0 and 1, so the
// caller tests luma for a negative value before it compares hues.
HueLuma MeanBallColour(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return {-1, -1};
    // RGBA32 fixes the byte order in memory as R, G, B, A on any machine, which the p[0] to p[3]
    // indexing below relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    double r = 0, g = 0, b = 0;
    long n = 0;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, not by 4 * w, because a surface may pad its rows.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = row + 4 * x;
            // Leaves out the soft edge and the transparent surround, whose colours would shift the
            // mean.
            if (p[3] < 250) continue;
            r += p[0] / 255.0;
            g += p[1] / 255.0;
            b += p[2] / 255.0;
            ++n;
        }
    }
    SDL_FreeSurface(s);
    r /= n;
    g /= n;
    b /= n;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b}), c = mx - mn;
    double hue = 0;
    // A grey mean has no hue and keeps 0. Otherwise the largest channel picks the sector: (1, 0.5,
    // 0) gives fmod(6.5, 6) * 60 = 30 degrees. The + 6 keeps reds that lean to blue positive, so
    // (1, 0, 0.5) gives 330 and not -30.
    if (c > 0) {
        if (mx == r)
            hue = 60 * std::fmod((g - b) / c + 6, 6.0);
        else if (mx == g)
            hue = 60 * ((b - r) / c + 2);
        else
            hue = 60 * ((r - g) / c + 4);
    }
    return {hue, 0.2126 * r + 0.7152 * g + 0.0722 * b};
}

}  // namespace

TEST(GenArtTest, EverySpriteIsAnRgbaPngOfItsSize) {
    for (const SpriteSize& sprite : kSprites) {
        SCOPED_TRACE(sprite.name);
        std::vector<unsigned char> data =
            readFileBytes(generatedAssets() / "Sprites/gen" / (std::string(sprite.name) + ".png"));
        // 33 bytes are the 8-byte signature plus the whole IHDR chunk: 4 for length, 4 for type,
        // 13 of data and 4 of CRC. This must be an ASSERT, since the fixed offsets below would
        // read past the end of a shorter file.
        ASSERT_GE(data.size(), 33u);
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_TRUE(std::equal(signature, signature + 8, data.begin()));
        EXPECT_EQ(BigEndian32(&data[8]), 13u);
        EXPECT_EQ(std::string(data.begin() + 12, data.begin() + 16), "IHDR");
        EXPECT_EQ(BigEndian32(&data[16]), sprite.width);
        EXPECT_EQ(BigEndian32(&data[20]), sprite.height);
        EXPECT_EQ(data[24], 8);  // bits per channel
        EXPECT_EQ(data[25], 6);  // RGBA
    }
}

TEST(GenArtTest, BallColoursDifferInHueAndLightness) {
    const char* names[] = {"ball_blue", "ball_green", "ball_purple", "ball_red", "ball_yellow"};
    std::vector<HueLuma> colours;
    for (const char* name : names) {
        colours.push_back(
            MeanBallColour(generatedAssets() / "Sprites/gen" / (std::string(name) + ".png")));
        ASSERT_GE(colours.back().luma, 0) << name;
    }
    // Far apart in hue for everyone, and in lightness as well, so a player who cannot tell
    // the hues apart still sees five different tones.
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j) {
            double dh = std::fabs(colours[i].hue - colours[j].hue);
            // Hue is a circle, so the shorter way round counts: 350 and 10 differ by 20, not 340.
            dh = std::min(dh, 360 - dh);
            EXPECT_GE(dh, 35) << names[i] << " vs " << names[j];
            EXPECT_GE(std::fabs(colours[i].luma - colours[j].luma), 0.06)
                << names[i] << " vs " << names[j];
        }
}

TEST(GenArtTest, SameOutputOnEveryRun) {
    const fs::path exe = fs::path(CLUSTERPOP_BINARY_DIR) / "tools" / "clusterpop-gen-art";
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("cp_gen_art_" + std::to_string(::getpid()));
    // One of each kind of drawing: shaded ball, outlined glyph, dithered gradient with
    // scattered stars, random bolt, text from the font.
    const std::string names = " ball_red icon_hand badge_great bg_night lightning_line logo";
    for (const char* run : {"a", "b"})
        ASSERT_EQ(std::system((shellQuoted(exe) + " " + shellQuoted(base / run) + names).c_str()),
                  0);
    for (const auto& entry : fs::directory_iterator(base / "a")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<unsigned char> a = readFileBytes(entry.path());
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == readFileBytes(base / "b" / entry.path().filename()));
    }
    // One file for each name passed. Without this count, an empty folder would pass the loop above
    // without comparing anything.
    EXPECT_EQ(std::distance(fs::directory_iterator(base / "a"), fs::directory_iterator()), 6);
    fs::remove_all(base);
}
