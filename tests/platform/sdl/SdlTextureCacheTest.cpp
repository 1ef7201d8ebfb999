// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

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
        int drawableW, drawableH, kept;
    } cases[] = {
        {0, 0, 64},      // drawable not known yet: as it is
        {100, 100, 64},  // smaller than the drawable
        {32, 32, 32},    // exactly twice the drawable: halved once
        {16, 20, 32},    // twice the drawable's height, not four times: halved once
        {10, 10, 16},    // halved as long as it stays at least the drawable's size
    };
    for (const auto& c : cases) {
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
    EXPECT_GT(cache->generation(), made);
    EXPECT_TRUE(cache->IsOpaque(cache->White()));
}

TEST_F(SdlTextureCacheTest, ASpriteIsFoundAgainAfterAClearAndSpritesOfOneFileShareATexture) {
    SDL_Texture* first = cache->Get(sprite.get());
    ASSERT_NE(first, nullptr);
    auto twin = std::make_shared<Sprite>("Sprites/twin", file.string(), 64, 64);
    EXPECT_EQ(cache->Get(twin.get()), first) << "one file, one texture";
    cache->Clear();
    SDL_Texture* again = cache->Get(sprite.get());
    ASSERT_NE(again, nullptr);
    int w = 0;
    EXPECT_EQ(SDL_QueryTexture(again, nullptr, nullptr, &w, nullptr), 0) << SDL_GetError();
    EXPECT_EQ(w, 64);
    // Sprites made and dropped one after another (built-in shapes) are each drawn.
    for (int i = 0; i < 600; ++i) {
        auto passing = Sprite::Builtin("circle");
        ASSERT_NE(cache->Get(passing.get()), nullptr) << i;
    }
}

}  // namespace
