// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ui/StripSet.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class Sprite;

// Textures of sprites by resource path: PNG files through SDL_image and the built-in shapes
// ("builtin:white", "builtin:circle"). Also the white silhouette of a sprite (same alpha,
// white colour) that the refresh flash draws. A file that cannot be loaded is reported once
// and then drawn as nothing.
class SdlTextureCache {
  public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

    // Makes a part of a sprite's texture: one strip of a picture shipped in strips (see
    // StripSet), decoded and uploaded into its place, else the whole texture. True once the
    // texture is made (or cannot be); Get finishes a texture still in parts at once.
    bool Prepare(const Sprite* sprite);
    // Texture of a sprite, the plain white texture for none; null when it cannot be loaded.
    // `width` and `height` are the picture's own pixels, whatever size it is kept at.
    SDL_Texture* Get(const Sprite* sprite, int* width = nullptr, int* height = nullptr);
    // The drawable's pixels: a picture at least twice as large both ways is kept halved (as
    // often as that holds), since the window can never show its full detail; a larger
    // drawable later brings the detail back.
    void SetDrawableSize(int width, int height);
    SDL_Texture* Silhouette(const Sprite* sprite);
    SDL_Texture* White() { return Get(nullptr); }
    void Clear();
    // Whether every pixel of a texture of this cache is fully opaque.
    bool IsOpaque(const SDL_Texture* texture) const { return opaque_.count(texture) != 0; }
    // Textures made so far.
    unsigned long generation() const { return generation_; }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Texture* silhouette = nullptr;
        int width = 0, height = 0;  // the picture's own size
        int halvings = 0;           // how often the kept texture was halved
        bool failed = false;
        bool silhouetteFailed = false;
    };
    // A texture being made strip by strip.
    struct Building {
        Entry* entry = nullptr;
        std::string key;
        std::vector<StripSet::Strip> strips;
        size_t next = 0;  // the strip to decode next
        int64_t width = 0, height = 0;
        int halvings = 0;
        int row = 0;  // the kept texture's next row
        bool opaque = true;
        SDL_Texture* texture = nullptr;      // filled strip by strip, or
        SurfacePtr whole{nullptr, nullptr};  // the picture put together, made at the end
    };
    static const std::string& keyOf(const Sprite* sprite);
    Entry& entryOf(const Sprite* sprite);
    Entry& load(const Sprite* sprite);
    SDL_Texture* fromStrips(const std::string& key, bool silhouette, int& w, int& h, int& halvings);
    SDL_Texture* finish(const std::string& key, SurfacePtr surface, bool silhouette, int& halvings);
    // A new texture becomes the cache's: counted, marked opaque or not, blended and smoothed.
    SDL_Texture* adopt(SDL_Texture* texture, bool opaque);
    bool startBuilding(Entry& e, const std::string& key);
    bool buildStep();  // true when the building is over
    void dropBuilding();
    SDL_Texture* makeTexture(const std::string& key, bool silhouette, int& w, int& h,
                             int& halvings);
    int halvingsFor(int w, int h) const;

    bool softwareRenderer();

    SDL_Renderer* renderer_;
    int software_ = -1;  // the renderer is SDL's software one: 1, not: 0, not asked yet: -1
    std::unordered_map<std::string, Entry> entries_;  // nodes: an entry never moves
    std::unordered_map<int, Entry*> bySprite_;        // sprite's instance id -> its entry
    size_t sweepAt_ = 256;  // size at which the ids of dead sprites are dropped
    std::unordered_set<const SDL_Texture*> opaque_;
    std::optional<Building> building_;
    unsigned long generation_ = 0;
    int drawableW_ = 0, drawableH_ = 0;  // 0: not known, nothing is halved
};
