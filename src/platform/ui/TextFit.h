// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

class Text;

// How a label is set in its rectangle, the one rule the renderer draws by and the state dump
// reports: the text at its own size when it fits; else smaller, then wrapped between words,
// down to the smallest size a phone can read (12 points, 14 for body text) or half its own
// size, whichever is larger. A label that still does not fit is set at that floor and
// reported as not fitting.
class TextFit {
  public:
    // The font the lines are measured with (the renderer's text cache, in its own pixels).
    class Metrics {
      public:
        virtual ~Metrics() = default;
        virtual float Width(const std::string& line, bool bold, int px) = 0;
        virtual int LineSkip(bool bold, int px) = 0;
        // Font sizes are rounded to the few sizes the cache keeps.
        virtual int Quantize(float px) const = 0;
    };
    static constexpr float kMinPoints = 12.0f;
    static constexpr float kBodyMinPoints = 14.0f;

    struct Result {
        int px = 0;    // the font's size in output pixels (rounded to a size kept)
        float k = 1;   // label units per font pixel: the font is scaled onto `em`
        float em = 0;  // the size drawn, in label units
        std::vector<std::string> lines;
        float width = 0;   // widest line, label units, outline included
        float height = 0;  // from the first line's top to the last one's baseline and descent
        float skip = 0;    // line to line, label units
        bool fits = true;
    };
    // `unit`: output pixels per label unit; `pixelsPerPoint`: output pixels per point, for the
    // readable floor.
    static Result Set(const Text& text, float unit, float pixelsPerPoint, Metrics& metrics);

    // Metrics the state dump measures with, in points; the backend installs its font's. Without
    // any (no font could be opened) a width of 0.6 em a character is assumed.
    static void SetShared(Metrics* metrics);
    static Metrics& Shared();
};
