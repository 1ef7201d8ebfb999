#pragma once
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

// Fonts by size and rendered lines of text by content, through SDL2_ttf. Lines are rendered
// white and tinted when drawn, so a colour or fade change costs nothing; lines not drawn for a
// while are dropped so counting-up scores do not pile up textures.
class SdlTextCache {
  public:
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // pixels
        long lastUsed = 0;
    };

    explicit SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextCache();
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
    int LineSkip(bool bold, int px);
    // A rendered line (outline > 0: its outline only, that many pixels wide); null texture for
    // an empty line.
    const Line* Get(const std::string& text, bool bold, int px, int outline = 0);
    // Drops lines unused for `maxAge` frames; `frame` counts drawn frames.
    void EndFrame(long frame, long maxAge = 90);
    void Clear();
    size_t lineCount() const { return lines_.size(); }

  private:
    TTF_Font* font(bool bold, int px, int outline);
    SDL_Renderer* renderer_;
    std::string regular_, bold_;
    std::map<std::tuple<bool, int, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Line> lines_;
    long frame_ = 0;
};
