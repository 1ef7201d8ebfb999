// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/ui/FontCheck.h"

namespace {
bool isFile(const std::string& p) {
    std::error_code ec;
    // The error_code overload does not throw for an unreadable path; it answers false.
    return std::filesystem::is_regular_file(p, ec);
}

constexpr int kMaxFontPixels = 400;
}  // namespace

SdlTextCache::~SdlTextCache() {
    // Fonts have to be closed before TTF_Quit, which runs only if this cache started the library
    // itself.
    Clear();
    if (ownsTtf_) TTF_Quit();
}

std::unique_ptr<SdlTextCache> SdlTextCache::ForMeasuring(const std::string& overridePath) {
    if (TTF_Init() != 0) {
        Log::Warning(
            std::string("texts are measured by estimate: the font library cannot start (") +
            TTF_GetError() + ")");
        return nullptr;
    }
    // Without a renderer the cache serves Measure and LineSkip, which need only the font.
    auto cache = std::make_unique<SdlTextCache>(nullptr);
    // Set before Open, so that the early return below also balances TTF_Init through the
    // destructor.
    cache->ownsTtf_ = true;
    if (!cache->Open(overridePath)) {
        Log::Warning("texts are measured by estimate: no font was found");
        return nullptr;
    }
    return cache;
}

void SdlTextCache::Clear() {
    for (auto& [k, l] : lines_)
        if (l.texture) SDL_DestroyTexture(l.texture);
    lines_.clear();
    widths_.clear();
    lineSkips_.clear();
    for (auto& [k, f] : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
}

// The first folder holding the file wins; an empty string means none has it.
std::string SdlTextCache::FindFont(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/",
          "/usr/local/share/fonts/", "/usr/share/fonts/truetype/"}) {
        std::string p = std::string(dir) + file;
        if (isFile(p)) return p;
    }
    return {};
}

bool SdlTextCache::Open(const std::string& overridePath) {
    // Cached widths, line skips and textures are keyed by size, style and text but not by font
    // file, so entries from an earlier font would answer for the new one.
    Clear();
    if (!overridePath.empty()) {
        if (std::string why = FontCheck::Problem(overridePath); !why.empty()) {
            Log::Error("font file '" + overridePath + "' (from --font) " + why);
            return false;
        }
        // One file serves both styles, so bold labels look the same as regular ones.
        regular_ = bold_ = overridePath;
    } else {
        regular_ = FindFont(false);
        bold_ = FindFont(true);
        if (regular_.empty() && bold_.empty()) {
            Log::Error(
                "no font found: DejaVuSans.ttf was looked for in /usr/share/fonts/truetype/dejavu "
                "and other system font folders; install the Debian package fonts-dejavu-core or "
                "pass --font FILE with a TrueType font");
            return false;
        }
        // Either face stands in for the other, so past this point neither path is empty.
        if (regular_.empty()) regular_ = bold_;
        if (bold_.empty()) {
            Log::Warning("DejaVuSans-Bold.ttf not found; bold labels use " + regular_);
            bold_ = regular_;
        }
    }
    // Opening one size proves the file is a font the library can read.
    if (!font(false, 16, 0)) return false;
    // Only the regular face has been opened so far; a separate bold file is first opened when a
    // bold text asks for it.
    return true;
}

int SdlTextCache::QuantizeSize(float pixels) {
    // Exact pixels for small text; above that steps of 1/16 on a geometric scale, so the
    // rounding error stays near 3 % whatever the size.
    constexpr float kExactUpTo = 24.0f, kStep = 1.0625f;
    // Also keeps the logarithm below away from zero and negative sizes.
    float px = std::max(pixels, 1.0f);
    if (px > kExactUpTo) {
        // For 30 pixels, log(30/24)/log(1.0625) is about 3.7, so k is 4 and the size becomes 24 *
        // 1.0625^4 = 30.6, returned as 31. Nearby sizes thus share cached textures.
        float k = std::round(std::log(px / kExactUpTo) / std::log(kStep));
        px = kExactUpTo * std::pow(kStep, k);
    }
    return std::min(static_cast<int>(std::lround(px)), kMaxFontPixels);
}

// Keeps one open handle per file and switches its size and outline on demand. The handle is
// shared, so its settings hold only until the next call; use it before asking for another. Null
// when the file cannot be opened or sized.
TTF_Font* SdlTextCache::font(bool bold, int px, int outline) {
    const std::string& path = bold ? bold_ : regular_;
    auto it = fonts_.find(path);
    if (it == fonts_.end()) {
        TTF_Font* f = TTF_OpenFont(path.c_str(), px);
        if (!f) {
            Log::Error("font '" + path + "' cannot be opened: " + TTF_GetError());
            return nullptr;
        }
        it = fonts_.emplace(path, OpenFont{f, px, 0}).first;
    }
    OpenFont& o = it->second;
    // Compared first because changing size or outline makes SDL_ttf drop its rendered glyphs.
    if (o.px != px) {
        if (TTF_SetFontSize(o.font, px) != 0) {
            Log::Error("font '" + path + "' cannot be set to " + std::to_string(px) +
                       " pixels: " + TTF_GetError());
            return nullptr;
        }
        // Recorded only after success, so a failed change is tried again next time.
        o.px = px;
    }
    if (o.outline != outline) {
        TTF_SetFontOutline(o.font, outline);
        o.outline = outline;
    }
    return o.font;
}

// Builds size, style, then text, such as "32r|Play". The result refers to key_ and is overwritten
// by the next call, so the maps store their own copy.
std::string& SdlTextCache::keyFor(int px, const char* style, const std::string& text) {
    // to_chars, not snprintf: this runs for every label of every frame.
    char size[16];
    auto end = std::to_chars(size, size + sizeof size, px).ptr;
    key_.assign(size, end);
    key_ += style;
    key_ += text;
    return key_;
}

float SdlTextCache::Measure(const std::string& text, bool bold, int px) {
    if (text.empty()) return 0;
    // The key is built in a kept buffer: a still screen measures every label every frame,
    // and a fresh string each time is an allocation each time.
    std::string& key = keyFor(px, bold ? "b|" : "r|", text);
    auto it = widths_.find(key);
    if (it == widths_.end()) {
        TTF_Font* f = font(bold, px, 0);
        int w = 0, h = 0;
        // A failure is remembered as width 0 and not retried until the entry ages out or Clear
        // runs.
        if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) w = 0;
        it = widths_.emplace(key, KnownWidth{static_cast<float>(w), frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.pixels;
}

int SdlTextCache::LineSkip(bool bold, int px) {
    auto key = std::make_pair(bold, px);
    if (auto it = lineSkips_.find(key); it != lineSkips_.end()) return it->second;
    TTF_Font* f = font(bold, px, 0);
    int skip = f ? TTF_FontLineSkip(f) : px;
    // The fallback of one pixel size per line is not stored, so a font that opens later gives its
    // real skip.
    if (f) lineSkips_[key] = skip;
    return skip;
}

// Returns the cached line, rendering it on first use. Empty or failed text yields a line without a
// texture, so callers must check for that. The pointer must not be kept past EndFrame or Clear,
// which may drop the entry.
const SdlTextCache::Line* SdlTextCache::Get(const std::string& text, bool bold, int px,
                                            int outline) {
    char style[16];
    style[0] = bold ? 'b' : 'r';
    // Two bytes stay reserved for the bar and the terminator. Bold with outline 2 gives "b2|"; the
    // bar keeps the outline digits apart from a text that starts with a digit.
    char* end = std::to_chars(style + 1, style + sizeof style - 2, outline).ptr;
    end[0] = '|', end[1] = '\0';
    std::string& key = keyFor(px, style, text);
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        Line line;
        TTF_Font* f = font(bold, px, outline);
        if (f && !text.empty()) {
            // Rendered in white so that the vertex colour can tint it; one texture serves every
            // colour of the same text.
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
            if (s) {
                line.texture = SDL_CreateTextureFromSurface(renderer_, s);
                ++generation_;
                line.width = s->w;
                line.height = s->h;
                SDL_FreeSurface(s);
                if (line.texture) {
                    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
                }
            } else {
                Log::Error(std::string("text cannot be rendered: ") + TTF_GetError());
            }
        }
        it = lines_.emplace(key, line).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

// Drops lines and widths unused for more than maxAge frames. Entries used in the frame now ending
// carry the number from the previous call, so their age here is 1 when frames count up by one. The
// renderer calls this between recording and replaying, so maxAge must be at least 1 or textures in
// the recorded batches would be destroyed.
void SdlTextCache::EndFrame(long frame, long maxAge) {
    frame_ = frame;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > maxAge) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // Erasing returns the next entry, so the loop advances only in the other branch.
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(widths_, [&](const auto& w) { return frame_ - w.second.lastUsed > maxAge; });
}
