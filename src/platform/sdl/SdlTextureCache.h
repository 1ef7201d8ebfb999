#pragma once
#include <string>
#include <unordered_map>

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
    SDL_Texture* Get(const Sprite* sprite, int* width = nullptr, int* height = nullptr);
    SDL_Texture* Silhouette(const Sprite* sprite);
    SDL_Texture* White() { return Get(nullptr); }
    void Clear();

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Texture* silhouette = nullptr;
        int width = 0, height = 0;
        bool failed = false;
        bool silhouetteFailed = false;
    };
    Entry& load(const Sprite* sprite);
    SDL_Texture* makeTexture(const std::string& key, bool silhouette, int& w, int& h);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
};
