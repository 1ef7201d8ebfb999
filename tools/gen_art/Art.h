// SPDX-License-Identifier: MIT
#pragma once
// The game's sprites, drawn in code. Each function paints one sprite onto a transparent
// canvas of the size listed in the sprite table.
#include <functional>
#include <string>
#include <vector>

#include "Raster.h"

struct SpriteDef {
    std::string name;
    int width, height;
    std::function<void(Canvas&)> draw;
    bool dither = false;  // large smooth gradients
};

// Every sprite the game loads from "Sprites/gen/<name>".
std::vector<SpriteDef> AllSprites();
// The desktop icon at the icon theme's sizes ("clusterpop-<size>"); not part of the game's
// resources.
std::vector<SpriteDef> AppIconSprites();

enum class BallColor { Blue, Green, Purple, Red, Yellow };
// A glossy ball of radius 1 unit in `f`, with its colour's white symbol.
void DrawBall(Canvas& c, const Frame& f, BallColor color);

void AddBallSprites(std::vector<SpriteDef>& out);
void AddIconSprites(std::vector<SpriteDef>& out);
void AddPowerUpSprites(std::vector<SpriteDef>& out);
void AddWidgetSprites(std::vector<SpriteDef>& out);
void AddEffectSprites(std::vector<SpriteDef>& out);
void AddLogoSprite(std::vector<SpriteDef>& out);

// A blurred copy of a shape, offset by `offsetPx` (pixels, y down), under what follows.
template <class Sdf>
void DrawShadow(Canvas& c, const Frame& f, Sdf sdf, Rgba color, float blurPx, V2 offsetPx) {
    Canvas layer(c.width(), c.height());
    layer.FillColor(f, sdf, color);
    layer.Blur(blurPx);
    c.Over(layer, 1.0f, int(std::lround(offsetPx.x)), int(std::lround(offsetPx.y)));
}

// Frame for a square sprite: unit 1 = half the side minus `marginPx`.
inline Frame CenteredFrame(const Canvas& c, float marginPx = 0) {
    return {{c.width() * 0.5f, c.height() * 0.5f},
            std::min(c.width(), c.height()) * 0.5f - marginPx};
}
