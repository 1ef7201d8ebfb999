// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "platform/core/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

namespace {
// Colour channels from 0 to 255, held as int so that the differences taken in expectNear can go
// below zero.
struct Rgb {
    int r, g, b;
};

// Draws into an offscreen surface through SDL's software renderer: the real drawing code,
// no window needed.
class SdlRendererTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // SDL_ttf must be running before open() loads the fonts.
        ASSERT_EQ(TTF_Init(), 0);
        GameObject* camObj = world().CreateObject("Main Camera");
        // Written in 255ths to give exactly the bytes in bg; change the two together.
        camObj->AddComponent<Camera>()->background = {16 / 255.0f, 32 / 255.0f, 64 / 255.0f, 1};
        canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Takes things down in reverse order of use: the drawing code and its fonts first, then the
    // SDL renderer, then the surface it draws on. TTF_Quit has to wait until the fonts are closed.
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        TTF_Quit();
        WorldFixture::TearDown();
    }
    // Makes a drawable of w x h pixels and the matching fit; call it before draw() or at(). A
    // failed ASSERT in here returns from this helper only, not from the calling test.
    void open(int w, int h) {
        renderer.reset();  // a second window in one test replaces the first
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        // RGBA32 puts the bytes in memory as red, green, blue, alpha on every machine, which is
        // the order at() reads them in.
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        renderer = std::make_unique<SdlRenderer>(sdl);
        ASSERT_TRUE(renderer->OpenFonts(""));
        fit = CanvasFit(w, h);
    }
    void draw() {
        renderer->Draw(world(), fit);
        // SDL may hold drawing commands back until the frame is presented, so the surface is read
        // only after this.
        SDL_RenderPresent(sdl);
    }
    // The colour drawn at a canvas point.
    Rgb at(Vec2 canvasPoint) const {
        // Canvas points have their origin in the middle with y upwards; the fit turns them into
        // pixels counted from the surface's corner. The point must lie within the window, as the
        // read below is not bounded.
        Vec2 d = fit.CanvasToDrawable(canvasPoint);
        int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
        // Rows are pitch bytes apart, which may be more than 4 bytes times the width.
        auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Adds a plain coloured box under the canvas. Children draw in the order they are added, so a
    // later call lands on top of an earlier one.
    Image* image(const char* name, Vec2 pos, Vec2 size, Color c) {
        GameObject* g = world().CreateObject(name, canvas);
        g->setAnchoredPosition(pos);
        g->setSizeDelta(size);
        auto* img = g->AddComponent<Image>();
        img->color = c;
        return img;
    }
    // Compares channel by channel with a small tolerance, since blending and rounding can shift a
    // value by a few steps.
    static void expectNear(Rgb got, Rgb want, const char* what, int tol = 6) {
        EXPECT_TRUE(std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
                    std::abs(got.b - want.b) <= tol)
            << what << ": got " << got.r << " " << got.g << " " << got.b << ", want " << want.r
            << " " << want.g << " " << want.b;
    }

    GameObject* canvas = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    // Replaced by open(), and by one test directly to act out a resized window.
    CanvasFit fit;
    const Rgb bg{16, 32, 64};
};

TEST_F(SdlRendererTest, TheCanvasAndItsBackgroundFillTheWholeWindow) {
    for (auto [w, h] : {std::pair{400, 200}, std::pair{200, 480}}) {
        open(w, h);  // far wider, then far taller than 9:16
        draw();
        expectNear(at({0, 0}), bg, "canvas centre");
        // Where the bars of a letterbox would be is canvas, drawn with its background.
        for (Vec2 corner : {Vec2{1, 1}, Vec2{w - 2.0f, h - 2.0f}}) {
            Vec2 c = fit.DrawableToCanvas(corner);
            // The design area is 1080 x 1920 around the centre, so a point beyond 540 across or
            // 960 up or down lies where a letterbox would have its bars.
            EXPECT_TRUE(std::abs(c.x) > 540 || std::abs(c.y) > 960) << "a window edge";
            expectNear(at(c), bg, "window edge");
        }
    }
}

TEST_F(SdlRendererTest, LaterSiblingsDrawOnTopAndInactiveOnesNot) {
    open(270, 480);
    image("Under", {0, 0}, {400, 400}, {1, 0, 0, 1});
    image("Over", {100, 0}, {200, 200}, {0, 0, 1, 1});
    // The last sibling, lying over the left part of Under: were it drawn, the point at (-100, 0)
    // would be green, not red.
    Image* hidden = image("Hidden", {-100, 0}, {200, 200}, {0, 1, 0, 1});
    hidden->gameObject()->SetActive(false);
    draw();
    expectNear(at({100, 0}), {0, 0, 255}, "later sibling on top");
    expectNear(at({-100, 0}), {255, 0, 0}, "inactive sibling skipped");
    expectNear(at({0, 300}), bg, "outside both");
}

TEST_F(SdlRendererTest, ParentsCarryPositionRotationAndScale) {
    open(540, 960);
    GameObject* parent = world().CreateObject("Parent", canvas);
    parent->setAnchoredPosition({200, 300});
    // The child's offset is scaled, then turned, then moved: (50, 0) doubles to (100, 0), a
    // quarter turn makes it (0, 100), and the parent's place brings it to (200, 400).
    parent->setLocalRotation(90);
    parent->setLocalScale({2, 2, 1});
    GameObject* child = world().CreateObject("Child", parent);
    child->setAnchoredPosition({50, 0});  // in the parent's turned, doubled frame: (200, 400)
    child->setSizeDelta({40, 20});        // drawn 40 wide, 80 tall after turning
    child->AddComponent<Image>()->color = {1, 1, 0, 1};
    draw();
    expectNear(at({200, 400}), {255, 255, 0}, "child centre");
    // The child's width of 40 doubles to 80 and stands upright, covering y from 360 to 440, so 435
    // is just inside.
    expectNear(at({200, 435}), {255, 255, 0}, "along its turned long side");
    // Its height of 20 doubles to 40 and lies across, covering x from 180 to 220, so 235 is
    // outside.
    expectNear(at({235, 400}), bg, "across its short side");
}

TEST_F(SdlRendererTest, FillsTintsAndTheRefreshFlash) {
    open(540, 960);
    Image* h = image("H", {-300, 0}, {200, 200}, {1, 0, 0, 1});
    h->fillMethod = Image::FillMethod::Horizontal;
    // The box spans x from -400 to -200; half of it filled from the left ends at -300, between the
    // two points checked below.
    h->fillAmount = 0.5f;
    Image* radial = image("R", {0, 0}, {200, 200}, {0, 1, 0, 1});
    radial->fillMethod = Image::FillMethod::Radial360;
    // Three quarters of a turn leave one quarter open, and the checks below place it at the top
    // left.
    radial->fillAmount = 0.75f;
    Image* flash = image("F", {300, 0}, {200, 200}, {0, 0, 1, 1});
    flash->material = std::make_shared<Material>("refresh");
    // Half way from blue to white: red and green rise from 0 to about 128, and blue stays at 255.
    flash->material->SetFloat("_Interval", 0.5f);
    Image* half = image("A", {0, 400}, {200, 200}, {1, 1, 1, 0.5f});
    half->sprite = Sprite::Builtin("circle");
    draw();
    expectNear(at({-350, 0}), {255, 0, 0}, "filled left half");
    expectNear(at({-250, 0}), bg, "empty right half");
    expectNear(at({50, -50}), {0, 255, 0}, "radial: bottom-right");
    expectNear(at({-50, -50}), {0, 255, 0}, "radial: bottom-left");
    expectNear(at({-50, 50}), bg, "radial: top-left left open");
    expectNear(at({300, 0}), {128, 128, 255}, "blue flashed half way to white");
    // Each channel is the mean of 255 and the background, for example (255 + 16) / 2 = 135.5 for
    // red, rounded to 136.
    expectNear(at({0, 400}), {136, 144, 160}, "half-transparent white over the background");
    // The point is 90 right of and 90 above the centre, about 127 away: inside the 200-wide box
    // but beyond the circle's radius of 100.
    expectNear(at({90, 490}), bg, "outside the circle sprite");
}

TEST_F(SdlRendererTest, SpotlightDimsAllButItsOpening) {
    open(540, 960);
    image("Base", {0, 0}, {1080, 1920}, {1, 1, 1, 1});
    Image* spot = image("Spot", {0, 0}, {1080, 1920}, {0, 0, 0, 0.5f});
    spot->material = std::make_shared<Material>("spotlight");
    spot->material->SetVector("_Center", {200, -300, 0, 0});
    // The opening's radius in canvas units. The key must be spelled just as it is here to reach
    // the material's value.
    spot->material->SetFloat("_Silder", 120);
    draw();
    expectNear(at({200, -300}), {255, 255, 255}, "centre of the opening");
    // 90 from the centre, within the radius of 120; the next point is 200 away and gets half black
    // over white, about 128.
    expectNear(at({290, -300}), {255, 255, 255}, "inside the opening's edge");
    expectNear(at({200, -100}), {128, 128, 128}, "dimmed outside it");
    expectNear(at({-400, 800}), {128, 128, 128}, "dimmed far away");

    // The opening follows the material from frame to frame.
    spot->material->SetVector("_Center", {-200, 300, 0, 0});
    // The same material object was changed in place, so its values must be read again for each
    // frame and not kept from the first.
    draw();
    expectNear(at({-200, 300}), {255, 255, 255}, "moved opening");
    expectNear(at({200, -300}), {128, 128, 128}, "old place dimmed");
}

TEST_F(SdlRendererTest, TextIsDrawnInItsColourAndAlignment) {
    open(540, 960);
    auto label = [&](const char* name, float y, Text::Align a) {
        GameObject* g = world().CreateObject(name, canvas);
        g->setAnchoredPosition({0, y});
        // The box covers x from -500 to 500, so left and right alignment put the short text at
        // opposite ends.
        g->setSizeDelta({1000, 120});
        auto* t = g->AddComponent<Text>();
        t->text = "IIIIII";
        t->fontSize = 100;
        t->bold = true;
        t->alignment = a;
        t->color = {1, 0.5f, 0, 1};
        return t;
    };
    label("Left", 400, Text::Align::Left);
    label("Right", -400, Text::Align::Right);
    draw();
    // Count label-coloured pixels in each half of each label's box.
    auto count = [&](float y, float x0, float x1) {
        int n = 0;
        // The canvas is drawn at half size here, so a step of 2 canvas units is one pixel across
        // and the 4 below is two pixels down.
        for (float x = x0; x < x1; x += 2)
            for (float dy = -40; dy <= 40; dy += 4) {
                Rgb c = at({x, y + dy});
                // Accepts colours near the label's (255, 128, 0) and leaves out the background and
                // most of the blended edges of the letters.
                n += c.r > 200 && c.g > 100 && c.g < 160 && c.b < 40;
            }
        return n;
    };
    EXPECT_GT(count(400, -500, 0), 20) << "left-aligned text on the left";
    // Starts at 100 and not at the middle, so the text may reach a little past the centre without
    // failing the test.
    EXPECT_EQ(count(400, 100, 500), 0) << "nothing on the right";
    EXPECT_GT(count(-400, 0, 500), 20) << "right-aligned text on the right";
    EXPECT_EQ(count(-400, -500, -100), 0) << "nothing on the left";
}

TEST_F(SdlRendererTest, ParticlesAreDrawnWhereTheyAre) {
    open(540, 960);
    GameObject* g = world().CreateObject("Burst", canvas);
    // Kept inactive while its fields are set, so the emitter starts with these values.
    g->SetActive(false);
    g->setAnchoredPosition({100, 100});
    auto* e = g->AddComponent<ParticleEmitter>();
    e->count = 1;
    // With no speed the particle stays at the emitter's centre, and with equal start and end sizes
    // its age does not change what is drawn.
    e->speed = 0;
    e->startSize = e->endSize = 60;
    e->colours = {Color{0, 1, 1, 1}};
    g->SetActive(true);
    draw();
    expectNear(at({100, 100}), {0, 255, 255}, "particle");
    // 100 above the centre, well beyond the particle's half size of 30.
    expectNear(at({100, 200}), bg, "beside it");
}

TEST_F(SdlRendererTest, AFrameLikeTheLastIsNotDrawnAgainAndAnyVisibleChangeIs) {
    open(270, 480);
    Image* box = image("Box", {0, 0}, {200, 200}, {1, 0, 0, 1});
    GameObject* labelObj = world().CreateObject("Label", canvas);
    labelObj->setSizeDelta({600, 120});
    auto* label = labelObj->AddComponent<Text>();
    label->text = "12";
    label->fontSize = 80;
    // Prepare tells whether this frame differs from the one last drawn, and Replay draws what was
    // prepared. A change counts as shown only after both.
    EXPECT_TRUE(renderer->Prepare(world(), fit)) << "nothing is on screen yet";
    renderer->Replay();
    EXPECT_FALSE(renderer->Prepare(world(), fit));
    step(30);  // time passes, nothing moves
    EXPECT_FALSE(renderer->Prepare(world(), fit));

    Camera* cam = Camera::main();
    struct Case {
        const char* what;
        // Alters one visible thing. The text case keeps its width, so comparing sizes alone would
        // miss it.
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a colour",
         [&] {
             box->color = {1, 0, 0, 0.5f};
         }},
        {"a position",
         [&] {
             box->gameObject()->setAnchoredPosition({10, 0});
         }},
        {"a size",
         [&] {
             box->gameObject()->setSizeDelta({210, 200});
         }},
        {"a fill",
         [&] { box->fillMethod = Image::FillMethod::Horizontal, box->fillAmount = 0.5f; }},
        {"a text of the same width", [&] { label->text = "13"; }},
        {"an object shown", [&] { box->gameObject()->SetActive(false); }},
        {"the background",
         [&] {
             cam->background = {0, 0, 0, 1};
         }},
        {"the window", [&] { fit = CanvasFit(270, 480, 540, 960); }},
    };
    // The changes add up from case to case. The closing Prepare of each one confirms that the
    // picture has settled, so the next true can only come from the next change.
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(renderer->Prepare(world(), fit)) << c.what;
        renderer->Replay();
        EXPECT_FALSE(renderer->Prepare(world(), fit)) << c.what << ", the frame after";
    }
}

TEST_F(SdlRendererTest, WhatAFullOpaqueCoverHidesIsNotDrawnAndClearPicturesAreLeftOut) {
    open(270, 480);
    image("Under", {0, 0}, {400, 400}, {1, 0, 0, 1});
    // Opaque, unturned and as large as the design area, which a 270 x 480 window shows exactly, so
    // nothing beneath it can be seen.
    Image* cover = image("Cover", {0, 0}, {1080, 1920}, {0, 0, 1, 1});
    image("Clear", {0, 0}, {300, 300}, {0, 1, 0, 0.001f});  // rounds to nothing
    image("Over", {200, 0}, {100, 100}, {1, 1, 1, 1});
    draw();
    EXPECT_EQ(renderer->drawCalls(), 2) << "the cover and what is over it";
    expectNear(at({0, 0}), {0, 0, 255}, "the cover");
    expectNear(at({200, 0}), {255, 255, 255}, "over the cover");

    cover->color.a = 0.5f;  // see-through: everything is drawn
    draw();
    // Under is drawn again, with Cover and Over; Clear is still left out, because its alpha of
    // 0.001 is about 0.26 of 255 and rounds to 0.
    EXPECT_EQ(renderer->drawCalls(), 3);
    expectNear(at({0, 0}), {128, 0, 128}, "the cover over the red", 8);
    // Half blue over the background: (16 / 2, 32 / 2, (64 + 255) / 2), about (8, 16, 160). The
    // point is outside Under, which ends at y = 200.
    expectNear(at({0, 500}), {8, 16, 160}, "the cover over the background", 8);

    cover->color.a = 1;
    cover->gameObject()->setLocalRotation(10);  // turned: its corners leave gaps
    draw();
    // Opaque again, but a turned cover may not hide what lies below it, so Under has to be drawn.
    EXPECT_EQ(renderer->drawCalls(), 3);
}

TEST(SdlTextCache, SizesAreQuantisedCloseToTheTarget) {
    int previous = 0;
    for (float px = 1; px < 380; px += 0.7f) {
        int q = SdlTextCache::QuantizeSize(px);
        // A larger target must never get a smaller font, or a growing label would shrink for a
        // moment.
        EXPECT_GE(q, previous) << px;
        // Half a step of the scale plus the rounding to whole pixels.
        EXPECT_LE(std::fabs(q - px), 0.5f + 0.032f * px) << px << " -> " << q;
        previous = q;
    }
    // A label growing from 100 to 110 pixels reuses a handful of font sizes.
    std::set<int> used;
    // The set drops repeats, so its size is the number of different fonts needed for about a
    // hundred sizes; each one would have to be opened and cached.
    for (float px = 100; px <= 110; px += 0.1f) used.insert(SdlTextCache::QuantizeSize(px));
    EXPECT_LE(used.size(), 3u);
}

TEST(SdlTextCache, FindsDejaVuOrReportsClearly) {
    // Machines without the font skip the test, since its file name is checked next.
    if (SdlTextCache::FindFont(false).empty()) GTEST_SKIP() << "DejaVu Sans not installed";
    EXPECT_NE(SdlTextCache::FindFont(true).find("DejaVuSans-Bold.ttf"), std::string::npos);
    // No SDL renderer is needed, as this only tries to open a missing font and draws no text.
    SdlTextCache cache(nullptr);
    LogCapture log;
    EXPECT_FALSE(cache.Open("/nonexistent/font.ttf"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "/nonexistent/font.ttf"));
}

// A PNG signature and header chunk declaring w x h, then nothing worth decoding.
std::string pngHeader(uint32_t w, uint32_t h) {
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The 16 bytes are the 8 of the signature, 4 for the chunk's length and 4 for its type.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the highest byte first, so 65535 is written as 00 00 FF FF.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    s += std::string("\x08\x06\0\0\0", 5) + std::string(64, '\0');
    return s;
}

// Images are checked before they are decoded: a file declaring a huge picture is refused at
// once (decoding 65535 x 65535 would take 17 GB), reported once however often it is used, and
// drawn as nothing.
TEST_F(SdlRendererTest, ImagesTooLargeToDecodeAreRefusedOnceAndDrawnAsNothing) {
    struct Case {
        uint32_t w, h;
        // The limits are 8192 pixels a side and 64 MiB at 4 bytes a pixel. 8192 x 2048 x 4 is
        // exactly 64 MiB and passes; one more row, or a side of 8193, does not.
        bool refused;
    } cases[] = {
        {65535, 65535, true}, {8193, 1, true},        {1, 8193, true},     {8192, 2049, true},
        {0, 16, true},        {4294967295u, 1, true}, {8192, 2048, false}, {16, 16, false},
    };
    for (auto& c : cases) {
        // The size is part of the name, so each case loads its own file and not a sprite cached
        // from another.
        std::string name = "Sprites/p" + std::to_string(c.w) + "x" + std::to_string(c.h);
        writeAsset(name + ".png", pngHeader(c.w, c.h));
        log.clear();
        auto s = Resources::LoadSprite(name);
        ASSERT_NE(s, nullptr) << name;
        // A refused picture still gives a sprite object, so callers check refused() and not for
        // null.
        EXPECT_EQ(s->refused(), c.refused) << name;
        EXPECT_EQ(log.contains(LogLevel::Error, "is refused"), c.refused) << name;
        // A picture with no width is refused as well, but the wording about the limits is checked
        // only for the others.
        if (c.refused && c.w > 0) {
            EXPECT_TRUE(log.contains(LogLevel::Error, "8192 pixels a side and 64 MiB")) << name;
        }
    }
    open(270, 480);
    writeAsset("Prefabs/Huge.json", R"({"name": "Huge", "rect": {"size": [400, 400]},
        "components": [{"type": "Image", "sprite": "Sprites/huge"}]})");
    writeAsset("Sprites/huge.png", pngHeader(65535, 65535));
    log.clear();
    // Three objects use the same file and are then drawn twice, giving the error many chances to
    // repeat.
    for (int i = 0; i < 3; ++i) world().Instantiate(*Resources::LoadPrefab("Prefabs/Huge"), canvas);
    draw();
    draw();
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "one line for the file, however often it is used";
    expectNear(at({0, 0}), bg, "nothing drawn in its place");
}

// A nine-sliced sprite whose corners take half of it leaves its middle no texture of its own;
// SDL's software renderer (the browser's without WebGL) drew that middle as a light band.
TEST_F(SdlRendererTest, ANineSliceWithHalfTheSpriteAsBorderKeepsItsColourInTheMiddle) {
    SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(green, nullptr);
    SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 200, 0, 255));
    // Creates the file first; the real picture is then saved over it.
    writeAsset("Sprites/green.png", "");
    ASSERT_EQ(IMG_SavePNG(green, (tempAssets() / "Sprites/green.png").c_str()), 0)
        << IMG_GetError();
    // The file was rewritten without Resources knowing, so anything remembered about it has to go
    // before it is loaded.
    Resources::ClearCache();
    SDL_FreeSurface(green);
    open(540, 960);
    // Of the sprite's 16 pixels, borders of 8 leave 16 - 2 x 8 = 0 for the middle, while borders
    // of 6 leave 4, the ordinary case.
    for (float border : {8.0f, 6.0f}) {
        Image* panel = image("Panel", {0, 0}, {800, 300}, {1, 1, 1, 1});
        panel->sprite = Resources::LoadSprite("Sprites/green");
        ASSERT_TRUE(panel->sprite);
        // The width of the border as drawn on the canvas; spriteBorder below is its width in the
        // sprite's own pixels.
        panel->sliceBorder = 60;
        panel->spriteBorder = border;
        draw();
        // The middle and three edges: with half sizes of 400 and 150, the outer points lie 20 and
        // 10 from the rim, within the 60-wide border.
        for (Vec2 p : {Vec2{0, 0}, Vec2{-380, 0}, Vec2{380, 0}, Vec2{0, 140}})
            expectNear(at(p), {0, 200, 0}, ("a border of " + std::to_string(border)).c_str());
        // Hidden so that this panel's green cannot show through a gap in the next one and hide a
        // failure.
        panel->gameObject()->SetActive(false);
    }
}
}  // namespace
