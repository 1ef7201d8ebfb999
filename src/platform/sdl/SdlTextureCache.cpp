// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/ImageCheck.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/StripSet.h"

using SurfacePtr = SdlTextureCache::SurfacePtr;

namespace {
const char* kWhiteKey = "builtin:white";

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

// A PNG file decoded into RGBA bytes; null, with the error logged, when it cannot be.
SurfacePtr decodePng(const std::string& file, const std::string& key) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Log::Error("sprite file '" + key + "' cannot be loaded: " + IMG_GetError());
        return SurfacePtr(nullptr, &SDL_FreeSurface);
    }
    SurfacePtr surface(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0),
                       &SDL_FreeSurface);
    SDL_FreeSurface(loaded);
    if (!surface) Log::Error("sprite file '" + key + "' cannot be converted: " + SDL_GetError());
    return surface;
}

// One strip of a strip set, checked against the size its list promised.
SurfacePtr decodeStrip(const StripSet::Strip& strip, int64_t width, const std::string& key) {
    SurfacePtr s = decodePng(strip.file.string(), key);
    if (s && (s->w != width || s->h != strip.height)) {
        Log::Error("sprite file '" + key + "' cannot be loaded: strip '" +
                   strip.file.filename().string() + "' changed size");
        s.reset();
    }
    return s;
}

// A strip set's list, read and its picture's size checked; false, with the reason logged, when
// it cannot be decoded.
bool readStrips(const std::string& key, std::vector<StripSet::Strip>& strips, int64_t& w,
                int64_t& h) {
    std::string why;
    if (StripSet::Read(key, strips, w, h, why) && (why = ImageCheck::Refusal(w, h)).empty())
        return true;
    Log::Error("sprite file '" + key + "' is not decoded: " + why);
    return false;
}

void copyRows(const SDL_Surface& from, SDL_Surface& to, int atRow) {
    for (int y = 0; y < from.h; ++y)
        std::memcpy(static_cast<Uint8*>(to.pixels) + (atRow + y) * to.pitch,
                    static_cast<const Uint8*>(from.pixels) + y * from.pitch,
                    static_cast<size_t>(from.w) * 4);
}

bool allOpaque(const SDL_Surface& s) {
    for (int y = 0; y < s.h; ++y) {
        auto* row = static_cast<const Uint8*>(s.pixels) + y * s.pitch;
        for (int x = 0; x < s.w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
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
    dropBuilding();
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
    // A texture in parts may now be kept at another size: it starts again on its next part.
    dropBuilding();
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
        if (StripSet::IsStripSet(key)) return fromStrips(key, silhouette, w, h, halvings);
        // Checked again here, just before decoding: the file is what gets decoded.
        int64_t fw = 0, fh = 0;
        std::string refusal =
            ImageCheck::PngSize(key, fw, fh) ? ImageCheck::Refusal(fw, fh) : "it is not a PNG file";
        if (!refusal.empty()) {
            Log::Error("sprite file '" + key + "' is not decoded: " + refusal);
            return nullptr;
        }
        surface = decodePng(key, key);
        if (!surface) return nullptr;
    }
    if (!surface) return nullptr;
    w = surface->w;
    h = surface->h;
    return finish(key, std::move(surface), silhouette, halvings);
}

SDL_Texture* SdlTextureCache::finish(const std::string& key, SurfacePtr surface, bool silhouette,
                                     int& halvings) {
    halvings = halvingsFor(surface->w, surface->h);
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
    bool opaque = allOpaque(*surface);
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
    return adopt(t, opaque);
}

SDL_Texture* SdlTextureCache::adopt(SDL_Texture* t, bool opaque) {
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

SdlTextureCache::Entry& SdlTextureCache::entryOf(const Sprite* sprite) {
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
    return e;
}

SdlTextureCache::Entry& SdlTextureCache::load(const Sprite* sprite) {
    Entry& e = entryOf(sprite);
    if (building_ && building_->entry == &e)
        while (!buildStep()) {
        }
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

SDL_Texture* SdlTextureCache::fromStrips(const std::string& key, bool silhouette, int& w, int& h,
                                         int& halvings) {
    std::vector<StripSet::Strip> strips;
    int64_t fw = 0, fh = 0;
    if (!readStrips(key, strips, fw, fh)) return nullptr;
    SurfacePtr whole = newSurface(static_cast<int>(fw), static_cast<int>(fh));
    if (!whole) {
        Log::Error("sprite file '" + key + "' cannot be loaded: " + SDL_GetError());
        return nullptr;
    }
    int row = 0;
    for (const StripSet::Strip& strip : strips) {
        SurfacePtr s = decodeStrip(strip, fw, key);
        if (!s) return nullptr;
        copyRows(*s, *whole, row);
        row += s->h;
    }
    w = whole->w;
    h = whole->h;
    return finish(key, std::move(whole), silhouette, halvings);
}

bool SdlTextureCache::Prepare(const Sprite* sprite) {
    Entry& e = entryOf(sprite);
    if (e.texture || e.failed) return true;
    const std::string& key = keyOf(sprite);
    if (!StripSet::IsStripSet(key)) {
        load(sprite);
        return true;
    }
    if (!building_ || building_->entry != &e) {
        dropBuilding();
        if (!startBuilding(e, key)) return true;
    }
    return buildStep();
}

bool SdlTextureCache::startBuilding(Entry& e, const std::string& key) {
    Building b;
    b.entry = &e;
    b.key = key;
    if (!readStrips(key, b.strips, b.width, b.height)) {
        e.failed = true;
        return false;
    }
    b.halvings = halvingsFor(static_cast<int>(b.width), static_cast<int>(b.height));
    // Halved strip by strip, each strip must start on a row the halvings keep whole, and the
    // last must not shrink to nothing before the picture does: else the picture is put
    // together first and made at the end, as from one file.
    const int64_t unit = int64_t{1} << b.halvings;
    bool inParts = b.strips.back().height >= unit;
    for (size_t i = 0; i + 1 < b.strips.size(); ++i)
        inParts = inParts && b.strips[i].height % unit == 0;
    const Uint32 format = softwareRenderer() ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    if (inParts) {
        const int kw = std::max(1, static_cast<int>(b.width >> b.halvings));
        int kh = 0;
        for (const auto& strip : b.strips) {
            int64_t sh = strip.height;
            for (int k = 0; k < b.halvings; ++k) sh = std::max<int64_t>(1, sh / 2);
            kh += static_cast<int>(sh);
        }
        b.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, kw, kh);
    }
    if (!b.texture) {
        b.whole = newSurface(static_cast<int>(b.width), static_cast<int>(b.height));
        if (!b.whole) {
            Log::Error("sprite file '" + key + "' cannot be loaded: " + SDL_GetError());
            e.failed = true;
            return false;
        }
    }
    building_ = std::move(b);
    return true;
}

bool SdlTextureCache::buildStep() {
    Building& b = *building_;
    Entry& e = *b.entry;
    const StripSet::Strip& strip = b.strips[b.next++];
    SurfacePtr s = decodeStrip(strip, b.width, b.key);
    bool ok = s != nullptr;
    if (ok && b.texture) {
        for (int k = 0; k < b.halvings && s; ++k) s = halve(*s);
        ok = s != nullptr;
        if (ok) b.opaque = b.opaque && allOpaque(*s);
        if (ok && softwareRenderer()) {
            // The software renderer's own byte order, as for a picture from one file.
            s = SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                           &SDL_FreeSurface);
            ok = s != nullptr;
        }
        SDL_Rect r{0, b.row, ok ? s->w : 0, ok ? s->h : 0};
        ok = ok && SDL_UpdateTexture(b.texture, &r, s->pixels, s->pitch) == 0;
        if (ok) b.row += s->h;
        if (!ok) Log::Error("texture for '" + b.key + "' cannot be made: " + SDL_GetError());
    } else if (ok) {
        copyRows(*s, *b.whole, b.row);
        b.row += s->h;
    }
    if (!ok) {
        e.failed = true;
        dropBuilding();
        return true;
    }
    if (b.next < b.strips.size()) return false;
    e.width = static_cast<int>(b.width);
    e.height = static_cast<int>(b.height);
    if (b.texture) {
        e.texture = adopt(b.texture, b.opaque);
        b.texture = nullptr;
        e.halvings = b.halvings;
    } else {
        e.texture = finish(b.key, std::move(b.whole), false, e.halvings);
    }
    e.failed = e.texture == nullptr;
    building_.reset();
    return true;
}

void SdlTextureCache::dropBuilding() {
    if (building_ && building_->texture) SDL_DestroyTexture(building_->texture);
    building_.reset();
}
