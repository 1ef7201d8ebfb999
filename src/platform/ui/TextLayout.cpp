// SPDX-License-Identifier: MIT
#include "platform/ui/TextLayout.h"

namespace {
// Byte length of the UTF-8 sequence starting with `lead`.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    // A stray continuation byte or invalid lead counts as one byte, so the cutting loop below
    // moves on through malformed text.
    return 1;
}

void wrapParagraph(const std::string& para, float maxWidth, const TextLayout::Measure& measure,
                   std::vector<std::string>& out) {
    if (maxWidth <= 0 || measure(para) <= maxWidth) {
        out.push_back(para);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        // Next word with the spaces before it.
        size_t wordStart = i;
        while (i < para.size() && para[i] == ' ') ++i;
        while (i < para.size() && para[i] != ' ') ++i;
        // The word keeps its leading spaces, so spacing within a line survives. With one unit a
        // character and width 5, "aa bb cc" grows to "aa bb"; " cc" would make 8, so "aa bb" is
        // pushed and "cc" starts the next line without its space.
        std::string word = para.substr(wordStart, i - wordStart);
        std::string candidate = line + word;
        if (line.empty() || measure(candidate) <= maxWidth) {
            line = candidate;
        } else {
            out.push_back(line);
            size_t firstChar = word.find_first_not_of(' ');
            line = firstChar == std::string::npos ? std::string() : word.substr(firstChar);
        }
        // A word too long for a line on its own is cut between characters.
        while (measure(line) > maxWidth) {
            std::string head;
            size_t at = 0;
            while (at < line.size()) {
                size_t len = utf8Length(static_cast<unsigned char>(line[at]));
                std::string next = head + line.substr(at, len);
                // The first character is taken even when it alone is too wide; otherwise head
                // would stay empty and the line never get shorter.
                if (!head.empty() && measure(next) > maxWidth) break;
                head = next;
                at += len;
            }
            // Reached when the line is a single character wider than maxWidth: nothing is left to
            // cut, and going on would loop forever. A truncated sequence can carry `at` past the
            // end, hence >=.
            if (at >= line.size()) break;
            out.push_back(head);
            line = line.substr(at);
        }
    }
    out.push_back(line);
}
}  // namespace

std::vector<std::string> TextLayout::Lines(const std::string& text, float maxWidth,
                                           const Measure& measure) {
    std::vector<std::string> out;
    size_t start = 0;
    // Each paragraph pushes at least one line, so empty text gives one empty line and "a\n" gives
    // "a" and an empty one.
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        wrapParagraph(para, maxWidth, measure, out);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}
