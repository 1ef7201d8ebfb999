// SPDX-License-Identifier: MIT
// The floor of a windowed SDL game drawn through OpenGL: a window of the game's size with SDL's
// accelerated renderer (the game's where a GPU runs OpenGL; without one the game draws with
// SDL's software renderer instead, see RendererChoice), one texture drawn as triangles like the
// game's pictures, presented 60 times a second until killed. bench/idle.py measures it beside
// the game and the peer games, so each figure can be told apart from what SDL and the OpenGL
// driver cost by themselves.
//   clusterpop_bench_bare_window
#include <SDL.h>

#include <cstring>
#include <vector>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window =
        SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) return 1;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    std::memset(s->pixels, 200, static_cast<size_t>(s->pitch) * s->h);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Color white{255, 255, 255, 255};
    std::vector<SDL_Vertex> v = {{{0, 0}, white, {0, 0}},
                                 {{540, 0}, white, {1, 0}},
                                 {{540, 960}, white, {1, 1}},
                                 {{0, 960}, white, {0, 1}}};
    const int indices[] = {0, 1, 2, 0, 2, 3};
    for (bool running = true; running;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, v.data(), 4, indices, 6);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
