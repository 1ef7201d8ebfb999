// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/ui/TextLayout.h"

namespace {
// Ten units per character (UTF-8 code point), like a monospaced font.
float measure(const std::string& s) {
    float n = 0;
    // Continuation bytes have the binary form 10xxxxxx and add nothing, so the two bytes C3 A9
    // measure 10 and not 20.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n += 10;
    return n;
}

// One row of the table: text laid out in width must give lines. A width of 0 turns wrapping off.
struct LayoutCase {
    std::string text;
    float width;
    std::vector<std::string> lines;
};
class TextLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutCases, BreaksAsExpected) {
    const auto& c = GetParam();
    EXPECT_EQ(TextLayout::Lines(c.text, c.width, measure), c.lines);
}

// At width 50, "a bb" takes 40 and adding " ccc" would make 80, so the line breaks there and the
// space is dropped. At width 35 three characters fit, so a long word is cut into threes. Empty
// text still gives one empty line.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextLayoutCases,
    ::testing::Values(LayoutCase{"hello world", 0, {"hello world"}},      // no wrapping
                      LayoutCase{"hello world", 110, {"hello world"}},    // fits exactly
                      LayoutCase{"hello world", 60, {"hello", "world"}},  // between words
                      LayoutCase{"a bb ccc dd", 50, {"a bb", "ccc", "dd"}},
                      LayoutCase{"one\ntwo", 0, {"one", "two"}},  // explicit breaks
                      LayoutCase{"one\r\n\nthree", 0, {"one", "", "three"}},
                      LayoutCase{"abcdefghij", 35, {"abc", "def", "ghi", "j"}},  // long word cut
                      LayoutCase{"go abcdefgh", 40, {"go", "abcd", "efgh"}},
                      LayoutCase{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                                 25,  // never inside a char
                                 {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
                      LayoutCase{"", 100, {""}}));

// The width is less than one character, so each line has to take at least one for the layout to
// advance.
TEST(TextLayout, ANarrowBoxStillShowsEveryCharacter) {
    auto lines = TextLayout::Lines("abc", 1, measure);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
}
}  // namespace
