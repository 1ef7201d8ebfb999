// SPDX-License-Identifier: MIT
#include "TextField.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <limits>
#include <stdexcept>

namespace {

// One-dimensional squared distance transform (Felzenszwalb and Huttenlocher): the lower
// envelope of parabolas rooted at every sample.
void Edt1d(const float* f, float* out, int n, std::vector<int>& v, std::vector<double>& z) {
    v.assign(n, 0);
    z.assign(n + 1, 0.0);
    // Position where the parabolas rooted at q and r meet. With f zero at both 0 and 2 it gives (4
    // - 0) / 4 = 1, the midpoint.
    auto cross = [&](int q, int r) {
        return ((double(f[q]) + double(q) * q) - (double(f[r]) + double(r) * r)) / (2.0 * (q - r));
    };
    int k = 0;
    // No finite s is <= minus infinity, so the popping loop below stops before k can drop under 0.
    z[0] = -std::numeric_limits<double>::infinity();
    z[1] = std::numeric_limits<double>::infinity();
    for (int q = 1; q < n; ++q) {
        double s = cross(q, v[k]);
        // The new parabola already wins where the last one's range starts, so the last never shows
        // in the envelope and is dropped.
        while (s <= z[k]) {
            --k;
            s = cross(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<double>::infinity();
    }
    // q only grows, so k never has to move back and the lookup stays linear in n.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        float dq = float(q - v[k]);
        out[q] = dq * dq + f[v[k]];
    }
}

// Squared distance from every pixel to the nearest pixel where `mask` is set.
std::vector<float> Edt2d(const std::vector<uint8_t>& mask, int w, int h) {
    // Large but finite: with a real infinity, cross would subtract infinity from infinity and get
    // NaN.
    const float inf = 1e20f;
    std::vector<float> g(size_t(w) * h);
    for (size_t i = 0; i < g.size(); ++i) g[i] = mask[i] ? 0.0f : inf;
    std::vector<int> v;
    std::vector<double> z;
    std::vector<float> col(h), colOut(h), row(w);
    // Columns first, then rows over their result. A set pixel 4 rows and 3 columns away yields 16
    // after this pass and 9 + 16 = 25 after the next.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) col[y] = g[size_t(y) * w + x];
        Edt1d(col.data(), colOut.data(), h, v, z);
        for (int y = 0; y < h; ++y) g[size_t(y) * w + x] = colOut[y];
    }
    for (int y = 0; y < h; ++y) {
        float* line = &g[size_t(y) * w];
        // Edt1d still reads f after it has begun writing out, so the row needs its own copy.
        std::copy(line, line + w, row.begin());
        Edt1d(row.data(), line, w, v, z);
    }
    return g;
}

}  // namespace

TextField::TextField(const std::string& fontFile, int pixelHeight, const std::string& text,
                     float pad, int oversample)
    : ss_(oversample) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(TTF_GetError());
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelHeight * ss_);
    if (!font) throw std::runtime_error("cannot open font " + fontFile + ": " + TTF_GetError());
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!rendered) throw std::runtime_error(TTF_GetError());
    // RGBA32 fixes the byte order on any platform, so alpha can be read at offset 3 below.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s) throw std::runtime_error(SDL_GetError());

    int border = int(std::ceil(pad * ss_)) + 2;
    w_ = s->w + 2 * border;
    h_ = s->h + 2 * border;
    std::vector<uint8_t> inside(size_t(w_) * h_, 0), outside(size_t(w_) * h_, 1);
    int minX = w_, minY = h_, maxX = -1, maxY = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] < 128) continue;
            size_t i = size_t(y + border) * w_ + x + border;
            inside[i] = 1;
            outside[i] = 0;
            minX = std::min(minX, x + border);
            maxX = std::max(maxX, x + border);
            minY = std::min(minY, y + border);
            maxY = std::max(maxY, y + border);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    // Text made only of blanks leaves maxX at -1, and there would be no ink to measure from or
    // centre on.
    if (maxX < 0) throw std::runtime_error("text has no ink: " + text);

    std::vector<float> toInk = Edt2d(inside, w_, h_), toGap = Edt2d(outside, w_, h_);
    d_.resize(size_t(w_) * h_);
    // Neighbouring pixels on either side of the edge are 1 apart, so taking off half a pixel gives
    // -0.5 and 0.5 and puts zero on the boundary.
    for (size_t i = 0; i < d_.size(); ++i)
        d_[i] = inside[i] ? -(std::sqrt(toGap[i]) - 0.5f) : std::sqrt(toInk[i]) - 0.5f;
    // The + 1 counts the last pixel's full width: ink in columns 10 to 13 has its centre at 12 and
    // is 4 wide.
    inkCx_ = 0.5f * (minX + maxX + 1);
    inkCy_ = 0.5f * (minY + maxY + 1);
    inkW_ = float(maxX + 1 - minX) / ss_;
    inkH_ = float(maxY + 1 - minY) / ss_;
}

float TextField::operator()(V2 p) const {
    // Bilinear lookup at the oversampled pixel centres.
    float fx = inkCx_ + p.x * ss_ - 0.5f, fy = inkCy_ - p.y * ss_ - 0.5f;
    // The upper limits keep the right and lower neighbours inside the grid. Points beyond it
    // simply read as far outside the ink.
    if (fx < 0 || fy < 0 || fx > w_ - 2 || fy > h_ - 2) return 1e4f;
    int x = int(fx), y = int(fy);
    float tx = fx - x, ty = fy - y;
    const float* a = &d_[size_t(y) * w_ + x];
    const float* b = a + w_;
    float top = Lerp(a[0], a[1], tx), bottom = Lerp(b[0], b[1], tx);
    return Lerp(top, bottom, ty) / ss_;
}
