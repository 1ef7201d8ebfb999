// SPDX-License-Identifier: MIT
#include "platform/ui/TextFit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace {
// Without a font: DejaVu Sans averages about 0.6 em a character, its line skip 1.17 em.
class Estimate final : public TextFit::Metrics {
  public:
    float Width(const std::string& s, bool bold, int px) override {
        size_t chars = 0;
        for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
        return static_cast<float>(chars) * px * (bold ? 0.66f : 0.6f);
    }
    int LineSkip(bool, int px) override { return static_cast<int>(std::lround(px * 1.17f)); }
    int Quantize(float px) const override { return std::max(1, static_cast<int>(std::lround(px))); }
};
Estimate g_estimate;
TextFit::Metrics* g_shared = nullptr;

// Slack for rounding of font sizes and pixel edges, in label units.
constexpr float kSlack = 1.0f;
}  // namespace

void TextFit::SetShared(Metrics* metrics) {
    g_shared = metrics;
}

TextFit::Metrics& TextFit::Shared() {
    return g_shared ? *g_shared : g_estimate;
}

TextFit::Result TextFit::Set(const Text& t, float unit, float pixelsPerPoint, Metrics& m) {
    Result r;
    if (unit <= 1e-6f || t.fontSize <= 0) return r;
    Vec2 size = t.gameObject() ? t.gameObject()->sizeDelta() : Vec2{};
    const bool outlined = t.outlineColor.a > 0 && t.outlineWidth > 0;
    const float outline = outlined ? t.outlineWidth : 0;
    // Sizes in label units: the font is drawn at `px` pixels and scaled onto `em`. Text the
    // screen would make smaller than readable is drawn at the readable size instead.
    const float readable = (t.body ? kBodyMinPoints : kMinPoints) * pixelsPerPoint / unit;
    const float ownEm = std::max(t.fontSize, readable);
    const float floorEm = std::min(ownEm, std::max(readable, t.fontSize * 0.5f));
    auto attempt = [&](float em, bool wrap) {
        Result a;
        a.px = std::max(1, m.Quantize(em * unit));
        a.k = em / static_cast<float>(a.px);
        a.em = em;
        float wrapPx = wrap ? std::max(size.x - 2 * outline, 1.0f) / a.k : 0;
        int px = a.px;
        a.lines = TextLayout::Lines(t.text, wrapPx,
                                    [&](const std::string& s) { return m.Width(s, t.bold, px); });
        float widest = 0;
        for (auto& l : a.lines) widest = std::max(widest, m.Width(l, t.bold, px));
        a.width = widest * a.k + 2 * outline;
        a.skip = static_cast<float>(m.LineSkip(t.bold, px)) * a.k;
        a.height = a.skip * static_cast<float>(a.lines.size() - 1) + em + 2 * outline;
        a.fits = a.width <= size.x + kSlack && a.height <= size.y + kSlack;
        return a;
    };
    Result first = attempt(ownEm, t.wrap);
    if (first.fits || t.text.empty()) return first;
    if (!t.wrap && ownEm <= floorEm) {
        Result wrapped = attempt(ownEm, true);
        return wrapped.fits ? wrapped : first;
    }
    // Steps of about 8 %; a one-line label may also wrap once it is a fifth smaller.
    for (float em = ownEm * 0.92f;; em *= 0.92f) {
        bool atFloor = em <= floorEm;
        em = std::max(em, floorEm);
        Result a = attempt(em, t.wrap);
        if (a.fits) return a;
        if (!t.wrap && (em <= ownEm * 0.8f || atFloor)) {
            Result wrapped = attempt(em, true);
            if (wrapped.fits) return wrapped;
        }
        if (atFloor) return a;
    }
}
