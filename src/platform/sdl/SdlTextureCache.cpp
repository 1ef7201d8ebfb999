// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/ImageCheck.h"
#include "platform/ui/Sprite.h"

namespace {
const char* kWhiteKey = "builtin:white";

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr newSurface(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32),
                      &SDL_FreeSurface);
}

// A white disc with an antialiased rim: one pixel of coverage fade at the edge.
SurfacePtr makeCircle(int size) {
    SurfacePtr s = newSurface(size, size);
    if (!s) return s;
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            Uint8* p = row + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<Uint8>(std::lround(cover * 255));
        }
    }
    return s;
}

// Half the size both ways, each pixel the alpha-weighted mean of four, so transparent pixels
// lend no colour to the edges.
SurfacePtr halve(const SDL_Surface& src) {
    int w = std::max(1, src.w / 2), h = std::max(1, src.h / 2);
    SurfacePtr out = newSurface(w, h);
    if (!out) return out;
    for (int y = 0; y < h; ++y) {
        auto* dst = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < w; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                const auto* row = static_cast<const Uint8*>(src.pixels) +
                                  std::min(2 * y + dy, src.h - 1) * src.pitch;
                for (int dx = 0; dx < 2; ++dx) {
                    const Uint8* p = row + std::min(2 * x + dx, src.w - 1) * 4;
                    for (int k = 0; k < 3; ++k) sum[k] += p[k] * p[3];
                    sum[3] += p[3];
                }
            }
            Uint8* q = dst + x * 4;
            for (int k = 0; k < 3; ++k) q[k] = sum[3] ? static_cast<Uint8>(sum[k] / sum[3]) : 0;
            q[3] = static_cast<Uint8>((sum[3] + 2) / 4);
        }
    }
    return out;
}

SurfacePtr makeWhite(int size) {
    SurfacePtr s = newSurface(size, size);
    if (s) SDL_FillRect(s.get(), nullptr, 0xFFFFFFFFu);
    return s;
}
}  // namespace

SdlTextureCache::~SdlTextureCache() {
    Clear();
}

void SdlTextureCache::Clear() {
    for (auto& [key, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.silhouette) SDL_DestroyTexture(e.silhouette);
    }
    entries_.clear();
    bySprite_.clear();
    opaque_.clear();
}

void SdlTextureCache::SetDrawableSize(int width, int height) {
    if (width == drawableW_ && height == drawableH_) return;
    drawableW_ = width;
    drawableH_ = height;
    // Pictures kept smaller than the new drawable can show are made again on their next use.
    for (auto& [key, e] : entries_) {
        if (e.halvings <= halvingsFor(e.width, e.height)) continue;
        for (SDL_Texture* t : {e.texture, e.silhouette}) {
            if (!t) continue;
            opaque_.erase(t);
            SDL_DestroyTexture(t);
        }
        e = Entry{};
    }
}

int SdlTextureCache::halvingsFor(int w, int h) const {
    if (drawableW_ <= 0 || drawableH_ <= 0) return 0;
    int k = 0;
    while ((w >> (k + 1)) >= drawableW_ && (h >> (k + 1)) >= drawableH_) ++k;
    return k;
}

bool SdlTextureCache::softwareRenderer() {
    if (software_ < 0) {
        SDL_RendererInfo info;
        software_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    return software_ == 1;
}

SDL_Texture* SdlTextureCache::makeTexture(const std::string& key, bool silhouette, int& w, int& h,
                                          int& halvings) {
    SurfacePtr surface(nullptr, &SDL_FreeSurface);
    if (key == kWhiteKey) {
        surface = makeWhite(4);
    } else if (key == "builtin:circle") {
        surface = makeCircle(128);
    } else if (key.rfind("builtin:", 0) == 0) {
        Log::Warning("sprite '" + key + "' is not a built-in shape; drawn plain white");
        surface = makeWhite(4);
    } else {
        // Checked again here, just before decoding: the file is what gets decoded.
        int64_t fw = 0, fh = 0;
        std::string refusal =
            ImageCheck::PngSize(key, fw, fh) ? ImageCheck::Refusal(fw, fh) : "it is not a PNG file";
        if (!refusal.empty()) {
            Log::Error("sprite file '" + key + "' is not decoded: " + refusal);
            return nullptr;
        }
        SDL_Surface* loaded = IMG_Load(key.c_str());
        if (!loaded) {
            Log::Error("sprite file '" + key + "' cannot be loaded: " + IMG_GetError());
            return nullptr;
        }
        surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
        if (!surface) {
            Log::Error("sprite file '" + key + "' cannot be converted: " + SDL_GetError());
            return nullptr;
        }
    }
    if (!surface) return nullptr;
    w = surface->w;
    h = surface->h;
    halvings = halvingsFor(w, h);
    for (int k = 0; k < halvings && surface; ++k) surface = halve(*surface);
    if (!surface) {
        Log::Error("sprite '" + key + "' cannot be scaled: " + SDL_GetError());
        return nullptr;
    }
    if (silhouette) {
        SDL_LockSurface(surface.get());
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
        }
        SDL_UnlockSurface(surface.get());
    }
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w && opaque; ++x) opaque = row[x * 4 + 3] == 255;
    }
    if (softwareRenderer()) {
        // SDL's software renderer blends straight from the texture's pixels into the window's;
        // in the window's own byte order it takes its fast blitters instead of the generic
        // ones that swap channels pixel by pixel.
        SurfacePtr native(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                          &SDL_FreeSurface);
        if (native) surface = std::move(native);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (!t) {
        Log::Error("texture for '" + key + "' cannot be made: " + SDL_GetError());
        return nullptr;
    }
    ++generation_;
    if (opaque) opaque_.insert(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

const std::string& SdlTextureCache::keyOf(const Sprite* sprite) {
    static const std::string white = kWhiteKey;
    // Built-ins are keyed by name, files by their file so two paths to one file share it. A
    // reference, not a copy: every picture on screen is looked up every frame.
    return !sprite ? white : sprite->builtin() ? sprite->path() : sprite->file();
}

SdlTextureCache::Entry& SdlTextureCache::load(const Sprite* sprite) {
    // By the sprite's id first (ids are never reused): hashing its file name for every
    // picture of every frame was a good part of a still frame's cost.
    Entry* found = nullptr;
    if (sprite) {
        auto it = bySprite_.find(sprite->instanceId());
        if (it != bySprite_.end()) found = it->second;
    }
    if (!found) {
        found = &entries_[keyOf(sprite)];
        if (sprite) {
            bySprite_[sprite->instanceId()] = found;
            // Sprites made and dropped on the fly must not pile up here.
            if (bySprite_.size() > sweepAt_) {
                std::erase_if(bySprite_,
                              [](const auto& kv) { return Object::FindById(kv.first) == nullptr; });
                sweepAt_ = std::max<size_t>(256, 2 * bySprite_.size());
            }
        }
    }
    Entry& e = *found;
    // Reported when it was refused; nothing to decode, nothing to draw.
    if (sprite && sprite->refused()) e.failed = true;
    if (!e.texture && !e.failed) {
        e.texture = makeTexture(keyOf(sprite), false, e.width, e.height, e.halvings);
        e.failed = e.texture == nullptr;
    }
    return e;
}

SDL_Texture* SdlTextureCache::Get(const Sprite* sprite, int* width, int* height) {
    Entry& e = load(sprite);
    if (width) *width = e.width;
    if (height) *height = e.height;
    return e.texture;
}

SDL_Texture* SdlTextureCache::Silhouette(const Sprite* sprite) {
    Entry& e = load(sprite);
    if (e.failed) return nullptr;
    if (!e.silhouette && !e.silhouetteFailed) {
        const std::string& key = keyOf(sprite);
        int w = 0, h = 0, halvings = 0;
        e.silhouette = makeTexture(key, true, w, h, halvings);
        e.silhouetteFailed = e.silhouette == nullptr;
    }
    return e.silhouette;
}
