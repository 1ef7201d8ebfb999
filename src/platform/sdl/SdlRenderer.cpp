// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlTextureCache.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageMesh.h"
#include "platform/ui/Material.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/TextLayout.h"

namespace {
// Width of the spotlight's soft rim, in canvas units.
constexpr float kSpotlightSoftness = 20.0f;
const Color kLetterbox{0, 0, 0, 1};

// Every vertex of every frame goes through here: no call into libm (lround sets errno).
Uint8 toByte(float v) {
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 1.0f) return 255;
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}

Affine2 localMatrix(const GameObject& g) {
    Vec3 p = g.localPosition(), s = g.localScale();
    return Affine2::FromTRS(p.xy(), g.localRotation(), s.xy());
}

LocalRect rectOf(const GameObject& g) {
    Vec2 mn = g.rectMin(), sz = g.sizeDelta();
    return {mn.x, mn.y, sz.x, sz.y};
}

// Average length of a local unit on screen.
float unitScale(const Affine2& m) {
    return std::sqrt(std::fabs(m.determinant()));
}
}  // namespace

// What one frame's walk carries along: world -> drawable pixels, and the canvas being drawn.
struct SdlRenderer::Pass {
    Affine2 view;
    Affine2 canvasWorld;
    float pixelsPerPoint = 1;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      textures_(std::make_unique<SdlTextureCache>(renderer)),
      texts_(std::make_unique<SdlTextCache>(renderer)) {}

SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::OpenFonts(const std::string& overridePath) {
    return texts_->Open(overridePath);
}

void SdlRenderer::Draw(World& world, const CanvasFit& fit) {
    Prepare(world, fit);
    Replay();
}

bool SdlRenderer::Frame::SamePicture(const Frame& o) const {
    auto sameRect = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    auto sameColor = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return sameRect(clip, o.clip) && drawableW == o.drawableW && drawableH == o.drawableH &&
           sameColor(background, o.background) && backgroundHidden == o.backgroundHidden &&
           textureGeneration == o.textureGeneration && batches == o.batches &&
           indices == o.indices && vertices.size() == o.vertices.size() &&
           (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(),
                                            vertices.size() * sizeof(SDL_Vertex)) == 0);
}

bool SdlRenderer::Preload(const Sprite* sprite, int drawableW, int drawableH) {
    textures_->SetDrawableSize(drawableW, drawableH);
    return textures_->Prepare(sprite);
}

bool SdlRenderer::Prepare(World& world, const CanvasFit& fit) {
    ++frameCount_;
    frame_.batches.clear();
    frame_.vertices.clear();
    frame_.indices.clear();
    frame_.backgroundHidden = false;
    frame_.drawableW = fit.drawableWidth();
    frame_.drawableH = fit.drawableHeight();
    textures_->SetDrawableSize(frame_.drawableW, frame_.drawableH);
    // Only the canvas area is drawn into; the bars stay clear.
    frame_.clip = SDL_Rect{static_cast<int>(std::lround(fit.viewportX())),
                           static_cast<int>(std::lround(fit.viewportY())),
                           static_cast<int>(std::lround(fit.viewportW())),
                           static_cast<int>(std::lround(fit.viewportH()))};
    Camera* cam = Camera::main();
    Color bg = cam ? cam->background : Color{0, 0, 0, 1};
    frame_.background = {toByte(bg.r), toByte(bg.g), toByte(bg.b), 255};

    // World -> screen (canvas units) is the orthographic camera; three points pin it down.
    auto toScreen = [&](Vec2 w) {
        return cam ? cam->WorldToScreenPoint({w.x, w.y, 0}) : w * (1.0f / Canvas::kWorldPerUnit);
    };
    auto toDrawable = [&](Vec2 w) { return fit.CanvasToDrawable(toScreen(w)); };
    Pass pass;
    pass.pixelsPerPoint = fit.pixelRatioY();
    pass.view = Affine2::FromBasis(toDrawable({0, 0}), toDrawable({1, 0}), toDrawable({0, 1}));

    std::vector<std::pair<int, GameObject*>> canvases;
    for (GameObject* root : world.roots()) {
        if (!root->activeSelf() || root->destroyed()) continue;
        if (Canvas* c = root->GetComponent<Canvas>()) canvases.emplace_back(c->sortingOrder, root);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, root] : canvases) {
        pass.canvasWorld = localMatrix(*root);
        drawObject(root, Affine2{}, pass);
    }
    texts_->EndFrame(frameCount_);
    cullHidden();
    frame_.textureGeneration = textures_->generation() + texts_->generation();
    return !anyShown_ || !frame_.SamePicture(shown_);
}

void SdlRenderer::cullHidden() {
    // The last batch that is one opaque quad covering the whole canvas hides everything drawn
    // before it, the background fill too (a full-window backdrop costs most of a frame in a
    // software rasteriser).
    const SDL_Rect& c = frame_.clip;
    for (size_t i = frame_.batches.size(); i-- > 0;) {
        const Batch& b = frame_.batches[i];
        if (b.vertexCount != 4 || b.indexCount != 6 || !textures_->IsOpaque(b.texture)) continue;
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        bool opaque = true, axisAligned = true;
        for (int k = 0; k < 4; ++k) {
            const SDL_Vertex& v = frame_.vertices[b.firstVertex + k];
            opaque = opaque && v.color.a == 255;
            minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
        }
        // Four corners of an axis-aligned rectangle each lie on two of its edges.
        for (int k = 0; k < 4 && axisAligned; ++k) {
            const SDL_Vertex& v = frame_.vertices[b.firstVertex + k];
            bool onX =
                std::fabs(v.position.x - minX) < 0.01f || std::fabs(v.position.x - maxX) < 0.01f;
            bool onY =
                std::fabs(v.position.y - minY) < 0.01f || std::fabs(v.position.y - maxY) < 0.01f;
            axisAligned = onX && onY;
        }
        if (!opaque || !axisAligned || minX > c.x || minY > c.y || maxX < c.x + c.w ||
            maxY < c.y + c.h)
            continue;
        if (i > 0) {
            // Vertices and indices before this batch stay in the arrays; only the calls go.
            frame_.batches.erase(frame_.batches.begin(), frame_.batches.begin() + i);
        }
        frame_.backgroundHidden = true;
        return;
    }
}

void SdlRenderer::Replay() {
    drawCalls_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, toByte(kLetterbox.r), toByte(kLetterbox.g),
                           toByte(kLetterbox.b), 255);
    SDL_RenderClear(renderer_);
    const SDL_Color& bg = frame_.background;
    if (!frame_.backgroundHidden) {
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, &frame_.clip);
    }
    SDL_RenderSetClipRect(renderer_, &frame_.clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const Batch& b : frame_.batches) {
        // An opaque picture drawn at full opacity covers what is under it: copying it is the
        // same picture as blending it, and a software renderer copies many times faster.
        if (b.texture && textures_->IsOpaque(b.texture)) {
            bool solid = true;
            for (int k = 0; k < b.vertexCount && solid; ++k)
                solid = frame_.vertices[b.firstVertex + k].color.a == 255;
            SDL_SetTextureBlendMode(b.texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        if (SDL_RenderGeometry(renderer_, b.texture, frame_.vertices.data() + b.firstVertex,
                               b.vertexCount, frame_.indices.data() + b.firstIndex,
                               b.indexCount) != 0) {
            static bool reported = false;
            if (!reported) Log::Error(std::string("drawing failed: ") + SDL_GetError());
            reported = true;
        }
        ++drawCalls_;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    std::swap(frame_, shown_);
    anyShown_ = true;
}

void SdlRenderer::drawObject(GameObject* g, const Affine2& parentWorld, Pass& pass) {
    if (!g->activeSelf() || g->destroyed()) return;
    Affine2 world = parentWorld * localMatrix(*g);
    // The drawn kinds are final classes, so comparing the exact type is enough; a failed
    // dynamic_cast walks the whole class hierarchy of every component in the tree, every frame.
    for (auto& c : g->components()) {
        const Component& held = *c;
        const std::type_info& type = typeid(held);
        if (type == typeid(Image))
            drawImage(static_cast<const Image&>(held), world, pass);
        else if (type == typeid(Text))
            drawText(static_cast<const Text&>(held), world, pass);
        else if (type == typeid(ParticleEmitter))
            drawParticles(static_cast<const ParticleEmitter&>(held), world, pass);
    }
    for (GameObject* child : g->children()) drawObject(child, world, pass);
}

ImageMesh& SdlRenderer::scratchMesh() {
    // One mesh, emptied for each shape: its arrays keep their memory from frame to frame.
    mesh_.Clear();
    return mesh_;
}

void SdlRenderer::submit(const ImageMesh& mesh, SDL_Texture* texture) {
    if (mesh.empty()) return;
    Batch b;
    b.texture = texture;
    b.firstVertex = static_cast<int>(frame_.vertices.size());
    b.vertexCount = static_cast<int>(mesh.vertices.size());
    b.firstIndex = static_cast<int>(frame_.indices.size());
    b.indexCount = static_cast<int>(mesh.indices.size());
    bool visible = false;
    for (const MeshVertex& v : mesh.vertices) {
        SDL_Vertex out;
        out.position = {v.pos.x, v.pos.y};
        out.color = {toByte(v.color.r), toByte(v.color.g), toByte(v.color.b), toByte(v.color.a)};
        // SDL refuses coordinates outside [0, 1]; rounding puts rim points a hair outside.
        out.tex_coord = {std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)};
        visible = visible || out.color.a > 0;
        frame_.vertices.push_back(out);
    }
    // Fully transparent everywhere: blending it changes no pixel.
    if (!visible) {
        frame_.vertices.resize(b.firstVertex);
        return;
    }
    frame_.indices.insert(frame_.indices.end(), mesh.indices.begin(), mesh.indices.end());
    frame_.batches.push_back(b);
}

void SdlRenderer::drawImage(const Image& img, const Affine2& world, Pass& pass) {
    const Material* mat = img.material.get();
    const std::string& shader = mat ? mat->shader() : std::string();
    if (img.color.a <= 0.0f) return;
    int tw = 0, th = 0;
    SDL_Texture* tex = textures_->Get(img.sprite.get(), &tw, &th);
    if (!tex) return;
    LocalRect r = rectOf(*img.gameObject());
    Affine2 toPixels = pass.view * world;
    ImageMesh& mesh = scratchMesh();

    if (shader == "spotlight") {
        // The opening is given in the canvas's local units; carry it into this image's.
        Vec4 c4 = mat->GetVector("_Center");
        Affine2 canvasToLocal = world.inverse() * pass.canvasWorld;
        Vec2 centre = canvasToLocal.apply({c4.x, c4.y});
        float k = unitScale(canvasToLocal);
        mesh.AddSpotlight(r, centre, mat->GetFloat("_Silder") * k, kSpotlightSoftness * k,
                          img.color);
        mesh.Transform(toPixels);
        submit(mesh, tex);
        return;
    }

    if (img.sliceBorder > 0) {
        // The middle keeps at least one texel: a middle of no texture at all (a border of half
        // the sprite) draws as a light band in SDL's software renderer.
        auto share = [&](int size) {
            float border = std::min<float>(img.spriteBorder, (size - 1) * 0.5f);
            return std::max(border, 0.0f) / static_cast<float>(std::max(size, 1));
        };
        float bw = img.sprite ? share(tw) : 0;
        float bh = img.sprite ? share(th) : 0;
        mesh.AddSliced(r, img.sliceBorder, {bw, bh}, img.fillMethod, img.fillAmount, img.color);
    } else {
        mesh.AddFilled(r, img.fillMethod, img.fillAmount, img.color);
    }
    mesh.Transform(toPixels);
    submit(mesh, tex);

    if (shader == "refresh") {
        // The flash: the picture's own shape in white, as strong as "_Interval".
        float strength = std::clamp(mat->GetFloat("_Interval"), 0.0f, 1.0f);
        SDL_Texture* white = textures_->Silhouette(img.sprite.get());
        if (strength > 0 && white) {
            for (auto& v : mesh.vertices) v.color = {1, 1, 1, strength * img.color.a};
            submit(mesh, white);
        }
    } else if (!shader.empty()) {
        static std::string reported;
        if (reported != shader) Log::Warning("shader '" + shader + "' is unknown; drawn plainly");
        reported = shader;
    }
}

void SdlRenderer::drawText(const Text& txt, const Affine2& world, Pass& pass) {
    if (txt.text.empty() || txt.color.a <= 0.0f || txt.fontSize <= 0) return;
    Affine2 toPixels = pass.view * world;
    float unit = unitScale(toPixels);
    if (unit <= 1e-4f) return;
    TextFit::Result set = TextFit::Set(txt, unit, pass.pixelsPerPoint, *texts_);
    int px = set.px;
    float k = set.k;
    LocalRect r = rectOf(*txt.gameObject());
    bool bold = txt.bold;
    const auto& lines = set.lines;
    float skip = set.skip;
    float top = r.y + r.h * 0.5f + skip * static_cast<float>(lines.size()) * 0.5f;
    int outlinePx = 0;
    if (txt.outlineColor.a > 0 && txt.outlineWidth > 0)
        outlinePx = std::max(1, static_cast<int>(std::lround(txt.outlineWidth / k)));
    Color outline = txt.outlineColor;
    outline.a *= txt.color.a;

    for (size_t i = 0; i < lines.size(); ++i) {
        const SdlTextCache::Line* line = texts_->Get(lines[i], bold, px);
        if (!line || !line->texture) continue;
        float w = line->width * k, h = line->height * k;
        float x = txt.alignment == Text::Align::Left    ? r.x
                  : txt.alignment == Text::Align::Right ? r.maxX() - w
                                                        : r.x + (r.w - w) * 0.5f;
        float yTop = top - skip * static_cast<float>(i);
        if (outlinePx > 0) {
            const SdlTextCache::Line* ol = texts_->Get(lines[i], bold, px, outlinePx);
            if (ol && ol->texture) {
                // An outlined glyph is `outline` pixels larger on every side.
                float o = outlinePx * k;
                ImageMesh& m = scratchMesh();
                m.AddQuad({x - o, yTop + o - ol->height * k, ol->width * k, ol->height * k}, {0, 0},
                          {1, 1}, outline);
                m.Transform(toPixels);
                submit(m, ol->texture);
            }
        }
        ImageMesh& m = scratchMesh();
        m.AddQuad({x, yTop - h, w, h}, {0, 0}, {1, 1}, txt.color);
        m.Transform(toPixels);
        submit(m, line->texture);
    }
}

void SdlRenderer::drawParticles(const ParticleEmitter& em, const Affine2& world, Pass& pass) {
    if (em.particles().empty()) return;
    if (!em.sprite && !circle_) circle_ = Sprite::Builtin("circle");
    SDL_Texture* tex = textures_->Get(em.sprite ? em.sprite.get() : circle_.get());
    if (!tex) return;
    ImageMesh& mesh = scratchMesh();
    for (auto& p : em.particles()) {
        Color c = em.ColorOf(p);
        if (c.a <= 0) continue;
        mesh.AddSprite(p.position, em.SizeOf(p), c);
    }
    mesh.Transform(pass.view * world);
    submit(mesh, tex);
}
