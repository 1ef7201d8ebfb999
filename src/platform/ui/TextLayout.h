// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <vector>

// Splits a label's text into lines: at every '\n', and, when a width is given, between words
// so that no line is wider than it. A single word wider than the width is cut between
// characters (UTF-8 aware). Measuring is the caller's (the renderer measures with the font).
class TextLayout {
  public:
    using Measure = std::function<float(const std::string&)>;
    static std::vector<std::string> Lines(const std::string& text, float maxWidth,
                                          const Measure& measure);
};
