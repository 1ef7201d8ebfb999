// SPDX-License-Identifier: MIT
// clusterpop-gen-art OUTDIR [NAME...]: draws the game's sprites as RGBA PNG files.
// clusterpop-gen-art --icons OUTDIR: draws the desktop icon at each size instead.
// The output depends only on this program, so the build re-runs it when it changes.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "Art.h"

namespace fs = std::filesystem;

std::vector<SpriteDef> AllSprites() {
    std::vector<SpriteDef> all;
    AddBallSprites(all);
    AddPowerUpSprites(all);
    AddIconSprites(all);
    AddWidgetSprites(all);
    AddEffectSprites(all);
    AddLogoSprite(all);
    return all;
}

namespace {

bool SavePng(const Canvas& c, bool dither, const fs::path& file) {
    std::vector<uint8_t> rgba = c.ToRgba8(dither);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), c.width(), c.height(), 32,
                                                        c.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Written beside the target and renamed, so a reader never sees half a file even when
    // two build folders regenerate at once.
    fs::path tmp = file;
    tmp += ".tmp" + std::to_string(::getpid());
    bool ok = IMG_SavePNG(s, tmp.string().c_str()) == 0;
    SDL_FreeSurface(s);
    std::error_code ec;
    if (ok) fs::rename(tmp, file, ec);
    if (!ok || ec) fs::remove(tmp, ec);
    return ok && !ec;
}

}  // namespace

int main(int argc, char** argv) {
    bool icons = argc > 1 && std::string(argv[1]) == "--icons";
    if (argc < (icons ? 3 : 2)) {
        std::fprintf(stderr, "usage: %s OUTDIR [NAME...] | --icons OUTDIR\n", argv[0]);
        return 2;
    }
    fs::path outDir = argv[icons ? 2 : 1];
    std::set<std::string> only(argv + (icons ? 3 : 2), argv + argc);
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }

    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "PNG support unavailable: %s\n", IMG_GetError());
        return 1;
    }
    std::vector<SpriteDef> sprites = icons ? AppIconSprites() : AllSprites();
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex saving;  // the PNG library is initialised lazily and not thread-safe
    // Sprites are independent, so drawing them on a few threads keeps the output identical.
    auto worker = [&] {
        for (size_t i; (i = next++) < sprites.size();) {
            const SpriteDef& def = sprites[i];
            if (!only.empty() && !only.count(def.name)) continue;
            Canvas canvas(def.width, def.height);
            try {
                def.draw(canvas);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "cannot draw %s: %s\n", def.name.c_str(), e.what());
                ++failures;
                continue;
            }
            std::lock_guard<std::mutex> lock(saving);
            if (!SavePng(canvas, def.dither, outDir / (def.name + ".png"))) {
                std::fprintf(stderr, "cannot write %s.png: %s\n", def.name.c_str(), SDL_GetError());
                ++failures;
            }
        }
    };
    unsigned n = std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    return failures ? 1 : 0;
}
