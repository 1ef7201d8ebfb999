// SPDX-License-Identifier: MIT
#pragma once
#include <SDL_render.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Affine2.h"
#include "platform/ui/CanvasFit.h"
#include "platform/ui/ImageMesh.h"

class World;
class GameObject;
class Image;
class Text;
class ParticleEmitter;
class SdlTextureCache;
class Sprite;
class SdlTextCache;

// Draws the world's canvases: every root object with a Canvas, in sortingOrder, each
// hierarchy in sibling order (later siblings on top), skipping inactive objects. On one
// object its graphics are drawn in component order, then its particles, then its children.
// Everything goes through SDL_RenderGeometry so rotation, slicing, fills and materials share
// one path.
//
// A frame is recorded first (Prepare) and sent to SDL afterwards (Replay), so a frame whose
// draw list equals the last one drawn need not be drawn at all; what a full-canvas opaque
// picture hides and what is fully transparent is left out of the list.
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
    // Records the frame's draw list; true when it differs from the list last replayed (or
    // nothing was replayed yet), so the picture on screen is out of date.
    bool Prepare(World& world, const CanvasFit& fit);
    // Sends the recorded list to SDL (clear, background, triangles). Does not present.
    void Replay();
    // Makes the sprite's texture now, at the size a drawable of `drawableW` x `drawableH`
    // keeps it, so the frame that first draws it does not have to (start-up spread over
    // frames); a picture shipped in strips a strip a call. True once the texture is made.
    bool Preload(const Sprite* sprite, int drawableW, int drawableH);
    // The fonts, for measuring texts elsewhere (the state dump).
    SdlTextCache& textCache() { return *texts_; }
    // Draw calls of the last replayed frame.
    int drawCalls() const { return drawCalls_; }

  private:
    struct Pass;
    void drawObject(GameObject* g, const Affine2& parentWorld, Pass& pass);
    void drawImage(const Image& img, const Affine2& world, Pass& pass);
    void drawText(const Text& txt, const Affine2& world, Pass& pass);
    void drawParticles(const ParticleEmitter& em, const Affine2& world, Pass& pass);
    void submit(const ImageMesh& mesh, SDL_Texture* texture);
    ImageMesh& scratchMesh();

    // One draw call: a texture and its run of the frame's vertices and indices.
    struct Batch {
        SDL_Texture* texture = nullptr;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool operator==(const Batch&) const = default;
    };
    // Everything that decides the picture of a frame.
    struct Frame {
        SDL_Rect clip{};
        int drawableW = 0, drawableH = 0;
        SDL_Color background{};
        bool backgroundHidden = false;
        std::vector<Batch> batches;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        // Counts of textures ever made by the caches: a new texture can reuse a freed one's
        // address, so its pointer alone does not tell its picture.
        unsigned long textureGeneration = 0;
        bool SamePicture(const Frame& o) const;
    };
    void cullHidden();

    SDL_Renderer* renderer_;
    std::unique_ptr<SdlTextureCache> textures_;
    std::shared_ptr<Sprite> circle_;  // particles without a sprite of their own
    std::unique_ptr<SdlTextCache> texts_;
    Frame frame_, shown_;
    ImageMesh mesh_;
    bool anyShown_ = false;
    long frameCount_ = 0;
    int drawCalls_ = 0;
};
