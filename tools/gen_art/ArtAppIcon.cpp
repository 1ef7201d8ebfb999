// SPDX-License-Identifier: MIT
// The desktop icon: three of the game's balls on a rounded tile, drawn at each size the icon
// theme asks for (small sizes drawn small, not shrunk from a big one, so edges stay crisp).
#include "Art.h"
#include "Sdf.h"

std::vector<SpriteDef> AppIconSprites() {
    std::vector<SpriteDef> out;
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        out.push_back({"clusterpop-" + std::to_string(size), size, size, [](Canvas& c) {
                           Frame f = CenteredFrame(c, 0);
                           c.FillColor(
                               f, [](V2 p) { return SdRoundBox(p, V2(0.94f, 0.94f), 0.3f); },
                               Hex(0x1B2A5C));
                           // Two balls below, one on top, touching: a cluster.
                           const struct {
                               V2 at;
                               BallColor color;
                           } balls[] = {{V2(-0.4f, -0.3f), BallColor::Blue},
                                        {V2(0.4f, -0.3f), BallColor::Red},
                                        {V2(0.0f, 0.39f), BallColor::Yellow}};
                           for (const auto& b : balls) {
                               Frame bf{f.ToPixel(b.at), f.scale * 0.4f};
                               DrawBall(c, bf, b.color);
                           }
                       }});
    }
    return out;
}
