#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Affine2.h"
#include "platform/ui/CanvasFit.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
class World;
class GameObject;
class Image;
class Text;
class ParticleEmitter;
class ImageMesh;
class SdlTextureCache;
class SdlTextCache;

// Draws the world's canvases: every root object with a Canvas, in sortingOrder, each
// hierarchy in sibling order (later siblings on top), skipping inactive objects. On one
// object its graphics are drawn in component order, then its particles, then its children.
// Everything goes through SDL_RenderGeometry so rotation, slicing, fills and materials share
// one path.
class SdlRenderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // See SdlTextCache::Open.
    bool OpenFonts(const std::string& overridePath);
    // Clears to the letterbox colour, fills the canvas area with the main camera's
    // background and draws. Does not present.
    void Draw(World& world, const CanvasFit& fit);
    int drawCalls() const { return drawCalls_; }

  private:
    struct Pass;
    void drawObject(GameObject* g, const Affine2& parentWorld, Pass& pass);
    void drawImage(const Image& img, const Affine2& world, Pass& pass);
    void drawText(const Text& txt, const Affine2& world, Pass& pass);
    void drawParticles(const ParticleEmitter& em, const Affine2& world, Pass& pass);
    void submit(const ImageMesh& mesh, SDL_Texture* texture);

    SDL_Renderer* renderer_;
    std::unique_ptr<SdlTextureCache> textures_;
    std::unique_ptr<SdlTextCache> texts_;
    std::vector<SDL_Vertex> vertices_;
    long frame_ = 0;
    int drawCalls_ = 0;
};
