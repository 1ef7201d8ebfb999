// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/ui/TextFit.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

// Rendered lines of text by content, through SDL2_ttf. Each font file is opened once and set to
// the size and outline a line needs (a face per size and outline cost a megabyte of glyph
// caches each); widths are kept like lines, so setting the size is rare. Lines are rendered
// white and tinted when drawn, so a colour or fade change costs nothing; lines not drawn for a
// while are dropped so counting-up scores do not pile up textures.
class SdlTextCache final : public TextFit::Metrics {
  public:
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // pixels
        long lastUsed = 0;
    };

    explicit SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    // A cache that only measures (no renderer), with the font library started for it and
    // stopped with it; null, with a warning, when no font can be opened.
    static std::unique_ptr<SdlTextCache> ForMeasuring(const std::string& overridePath);
    ~SdlTextCache() override;
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The font files: `overridePath` (from --font) for both weights, else DejaVu Sans and
    // DejaVu Sans Bold from the usual system folders. False, with an error naming what was
    // looked for, when no font is found.
    bool Open(const std::string& overridePath);
    const std::string& regularPath() const { return regular_; }
    const std::string& boldPath() const { return bold_; }
    // The first DejaVu Sans file of that weight in the system font folders, or empty.
    static std::string FindFont(bool bold);

    // Font pixel sizes are rounded to a few steps so that a label growing in a tween reuses
    // fonts; the renderer scales the small difference.
    static int QuantizeSize(float pixels);

    float Measure(const std::string& text, bool bold, int px);
    int LineSkip(bool bold, int px) override;
    float Width(const std::string& line, bool bold, int px) override {
        return Measure(line, bold, px);
    }
    int Quantize(float px) const override { return QuantizeSize(px); }
    // A rendered line (outline > 0: its outline only, that many pixels wide); null texture for
    // an empty line.
    const Line* Get(const std::string& text, bool bold, int px, int outline = 0);
    // Drops lines unused for `maxAge` frames; `frame` counts drawn frames.
    void EndFrame(long frame, long maxAge = 90);
    void Clear();
    size_t lineCount() const { return lines_.size(); }
    // Font files open now.
    size_t openFonts() const { return fonts_.size(); }
    // Line textures made so far.
    unsigned long generation() const { return generation_; }

  private:
    struct OpenFont {
        TTF_Font* font = nullptr;
        int px = 0, outline = 0;
    };
    struct KnownWidth {
        float pixels = 0;
        long lastUsed = 0;
    };
    TTF_Font* font(bool bold, int px, int outline);
    SDL_Renderer* renderer_;
    bool ownsTtf_ = false;
    std::string regular_, bold_;
    std::map<std::string, OpenFont> fonts_;  // by file
    // The lookup key of a line or a width, built in key_ (kept, so no allocation per call).
    std::string& keyFor(int px, const char* style, const std::string& text);
    std::string key_;
    std::unordered_map<std::string, Line> lines_;
    std::unordered_map<std::string, KnownWidth> widths_;
    std::map<std::pair<bool, int>, int> lineSkips_;
    long frame_ = 0;
    unsigned long generation_ = 0;
};
