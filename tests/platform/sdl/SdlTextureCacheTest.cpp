// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlTextureCache.h"
#include "platform/ui/Sprite.h"

namespace {

// A software renderer and a 64 x 64 picture: opaque red on the left half, clear on the right.
class SdlTextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        file = std::filesystem::temp_directory_path() /
               ("cp-texture-" + std::to_string(::getpid()) + ".png");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = 255, p[1] = p[2] = 0, p[3] = x < 32 ? 255 : 0;
            }
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
        SDL_FreeSurface(s);
        sprite = std::make_shared<Sprite>("Sprites/test", file.string(), 64, 64);
        cache = std::make_unique<SdlTextureCache>(renderer);
    }
    // Textures belong to their renderer, so the cache goes before it, and the renderer draws into
    // target, so the surface goes after it.
    void TearDown() override {
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        std::filesystem::remove(file);
    }
    static int keptWidth(SDL_Texture* t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return w;
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::filesystem::path file;
    std::shared_ptr<Sprite> sprite;
    std::unique_ptr<SdlTextureCache> cache;
};

TEST_F(SdlTextureCacheTest, APictureIsKeptNoLargerThanTheDrawableCanShow) {
    const struct {
        // Halving stops before either side would fall below the drawable. For 10 x 10 the picture
        // goes 64, 32, 16, since 8 would be too small; for 16 x 20 it stops at 32, since 16 is
        // less than the height of 20.
        int drawableW, drawableH, kept;
    } cases[] = {
        {0, 0, 64},      // drawable not known yet: as it is
        {100, 100, 64},  // smaller than the drawable
        {32, 32, 32},    // exactly twice the drawable: halved once
        {16, 20, 32},    // twice the drawable's height, not four times: halved once
        {10, 10, 16},    // halved as long as it stays at least the drawable's size
    };
    for (const auto& c : cases) {
        // A new cache for each case, so that no texture made for the previous drawable size can be
        // returned.
        cache = std::make_unique<SdlTextureCache>(renderer);
        cache->SetDrawableSize(c.drawableW, c.drawableH);
        int w = 0, h = 0;
        SDL_Texture* t = cache->Get(sprite.get(), &w, &h);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(keptWidth(t), c.kept) << c.drawableW << "x" << c.drawableH;
        EXPECT_EQ(w, 64) << "the picture's own size, for its borders";
        EXPECT_EQ(h, 64);
    }
}

TEST_F(SdlTextureCacheTest, ALargerDrawableBringsTheDetailBackAndOpacityIsKnown) {
    cache->SetDrawableSize(16, 16);
    SDL_Texture* small = cache->Get(sprite.get());
    EXPECT_EQ(keptWidth(small), 16);
    EXPECT_FALSE(cache->IsOpaque(small)) << "half of it is clear";
    unsigned long made = cache->generation();
    cache->SetDrawableSize(16, 16);
    EXPECT_EQ(cache->Get(sprite.get()), small) << "the same size keeps the texture";
    cache->SetDrawableSize(64, 64);
    SDL_Texture* full = cache->Get(sprite.get());
    EXPECT_EQ(keptWidth(full), 64);
    // The generation has to grow when the picture is made again at 64 pixels.
    EXPECT_GT(cache->generation(), made);
    EXPECT_TRUE(cache->IsOpaque(cache->White()));
}

TEST_F(SdlTextureCacheTest, ASpriteIsFoundAgainAfterAClearAndSpritesOfOneFileShareATexture) {
    SDL_Texture* first = cache->Get(sprite.get());
    ASSERT_NE(first, nullptr);
    // The name differs but the path is the same, so the texture must be found by file and not by
    // sprite.
    auto twin = std::make_shared<Sprite>("Sprites/twin", file.string(), 64, 64);
    EXPECT_EQ(cache->Get(twin.get()), first) << "one file, one texture";
    cache->Clear();
    SDL_Texture* again = cache->Get(sprite.get());
    ASSERT_NE(again, nullptr);
    int w = 0;
    // A query that succeeds shows that the handle is a live texture and not one left from before
    // Clear.
    EXPECT_EQ(SDL_QueryTexture(again, nullptr, nullptr, &w, nullptr), 0) << SDL_GetError();
    EXPECT_EQ(w, 64);
    // Sprites made and dropped one after another (built-in shapes) are each drawn.
    for (int i = 0; i < 600; ++i) {
        // The sprite is let go at the end of each round, so a new one may get the address of an
        // old one and must still receive a texture.
        auto passing = Sprite::Builtin("circle");
        ASSERT_NE(cache->Get(passing.get()), nullptr) << i;
    }
}

// The pixels a texture holds, drawn 1:1 without blending onto a surface of its size.
std::vector<Uint32> pixelsOf(SDL_Texture* t) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    std::vector<Uint32> px(static_cast<size_t>(w) * h + 2);
    px[0] = static_cast<Uint32>(w), px[1] = static_cast<Uint32>(h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[2 + static_cast<size_t>(y) * w],
                    static_cast<Uint8*>(out->pixels) + y * out->pitch, static_cast<size_t>(w) * 4);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(out);
    return px;
}

// A picture shipped as strips is the same texture as from one file, pixel for pixel, whether
// made at once or a strip a call, kept whole or halved (strips that halve apart and ones that
// must be put together first), and made in as many calls as it has strips.
TEST_F(SdlTextureCacheTest, APictureInStripsEqualsThePictureFromOneFile) {
    const int W = 50, H = 71;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("cp-texture-strips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    Uint32 seed = 12345;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            seed = seed * 1664525u + 1013904223u;
            Uint8* p = static_cast<Uint8*>(whole->pixels) + y * whole->pitch + x * 4;
            p[0] = static_cast<Uint8>(x * 5), p[1] = static_cast<Uint8>(y * 3);
            p[2] = static_cast<Uint8>(seed >> 24);
            p[3] = (seed >> 8) % 3 == 0 ? 0 : (seed >> 8) % 3 == 1 ? 255 : (seed >> 16) & 255;
        }
    const auto single = dir / "sky.png";
    ASSERT_EQ(IMG_SavePNG(whole, single.c_str()), 0);

    const struct {
        std::vector<int> heights;
        int drawableW, drawableH;
    } cases[] = {
        {{16, 16, 16, 16, 7}, 0, 0},    // kept whole
        {{16, 16, 16, 16, 7}, 20, 30},  // halved once, strip by strip
        {{16, 16, 16, 16, 7}, 10, 15},  // halved twice, the last strip odd
        {{20, 31, 20}, 10, 15},         // strips that do not halve apart: put together first
        {{70, 1}, 20, 30},              // a last strip that would halve to nothing: the same
        {{71}, 0, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto listFile = dir / ("sky" + std::to_string(n++) + ".strips");
        std::ofstream list(listFile);
        int row = 0, k = 0;
        for (int h : c.heights) {
            SDL_Surface* strip =
                SDL_CreateRGBSurfaceWithFormat(0, W, h, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Rect from{0, row, W, h};
            SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(whole, &from, strip, nullptr);
            std::string name = listFile.stem().string() + "." + std::to_string(k++) + ".strip";
            ASSERT_EQ(IMG_SavePNG(strip, (dir / name).c_str()), 0);
            SDL_FreeSurface(strip);
            list << name << "\n";
            row += h;
        }
        list.close();
        const std::string label = std::to_string(c.heights.size()) + " strips, drawable " +
                                  std::to_string(c.drawableW) + "x" + std::to_string(c.drawableH);
        auto one = std::make_shared<Sprite>("Sprites/one", single.string(), W, H);
        auto strips = std::make_shared<Sprite>("Sprites/strips", listFile.string(), W, H);

        SdlTextureCache reference(renderer), atOnce(renderer), inCalls(renderer);
        for (SdlTextureCache* tc : {&reference, &atOnce, &inCalls})
            tc->SetDrawableSize(c.drawableW, c.drawableH);
        SDL_Texture* expected = reference.Get(one.get());
        ASSERT_NE(expected, nullptr) << label;
        SDL_Texture* madeAtOnce = atOnce.Get(strips.get());
        ASSERT_NE(madeAtOnce, nullptr) << label;
        int calls = 1;
        while (!inCalls.Prepare(strips.get())) ASSERT_LT(++calls, 100) << label;
        int w = 0, h = 0;
        SDL_Texture* madeInCalls = inCalls.Get(strips.get(), &w, &h);
        ASSERT_NE(madeInCalls, nullptr) << label;
        EXPECT_EQ(w, W) << label;
        EXPECT_EQ(h, H) << label;
        EXPECT_EQ(calls, static_cast<int>(c.heights.size())) << label;
        const auto want = pixelsOf(expected);
        EXPECT_TRUE(pixelsOf(madeAtOnce) == want) << label << ": made at once";
        EXPECT_TRUE(pixelsOf(madeInCalls) == want) << label << ": made a strip a call";
        EXPECT_EQ(inCalls.IsOpaque(madeInCalls), reference.IsOpaque(expected)) << label;
        EXPECT_EQ(inCalls.Prepare(strips.get()), true) << "made: nothing more to do";
    }
    SDL_FreeSurface(whole);
    std::filesystem::remove_all(dir);
}

}  // namespace
