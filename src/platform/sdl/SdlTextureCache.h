// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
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
    static const std::string& keyOf(const Sprite* sprite);
    Entry& load(const Sprite* sprite);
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
    unsigned long generation_ = 0;
    int drawableW_ = 0, drawableH_ = 0;  // 0: not known, nothing is halved
};
