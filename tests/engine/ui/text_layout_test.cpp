// The rule that puts a text in its box: lines break between words only, a word wider than the
// box shrinks the text instead of being cut, and a wrapped block taller than the box shrinks until
// it fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_layout.h"

namespace vk {
namespace {

std::vector<std::string> lines_of(const std::string& text, const TextLayout& layout) {
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines)
        lines.push_back(text.substr(line.begin, line.end - line.begin));
    return lines;
}

TEST(TextLayout, BreaksBetweenWordsAndShrinksWhatDoesNotFit) {
    // Every letter and space is 0.5 of the font size: at 20 px a letter is 10 px wide.
    const FixedGlyphWidths widths(0.5f);
    struct Case {
        const char* what;
        const char* text;
        glm::vec2 box;
        std::vector<std::string> lines;
        float pixels_at_most;
        float pixels_at_least;
    };
    const Case cases[] = {
        {"fits on one line", "PLAY", {200, 40}, {"PLAY"}, 20.0f, 20.0f},
        {"wraps at the space",
         "TROUSSE DE SOINS",
         {75, 100},
         {"TROUSSE", "DE", "SOINS"},
         20.0f,
         20.0f},
        {"keeps words that fit together", "AB CD EF", {55, 100}, {"AB CD", "EF"}, 20.0f, 20.0f},
        // 14 letters are 140 px at 20 px: the word alone is shrunk to the box, never cut.
        {"a word wider than its box",
         "BESCHLEUNIGUNG",
         {100, 40},
         {"BESCHLEUNIGUNG"},
         14.3f,
         14.0f},
        {"a long word beside a short one",
         "VERBESSERN JETZT",
         {70, 100},
         {"VERBESSERN", "JETZT"},
         14.0f,
         13.5f},
        // Three lines of 22 px do not fit 40 px: the text shrinks until two lines do.
        {"a block taller than its box", "AB CD EF", {55, 40}, {"AB CD", "EF"}, 18.2f, 16.0f},
        {"breaks where the text says",
         "ONE\nTWO THREE",
         {400, 100},
         {"ONE", "TWO THREE"},
         20.0f,
         20.0f},
        {"a blank line stays", "A\n\nB", {400, 100}, {"A", "", "B"}, 20.0f, 20.0f},
        {"no box width: one line each paragraph", "AB CD EF", {0, 0}, {"AB CD EF"}, 20.0f, 20.0f},
        {"a box too small stops at the smallest size",
         "WORD WORD",
         {4, 4},
         {"WORD", "WORD"},
         kSmallestLaidOutPixels,
         kSmallestLaidOutPixels},
        {"runs of spaces are one break", "AB   CD", {25, 100}, {"AB", "CD"}, 20.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextLayout layout = lay_out_text(c.text, 20.0f, c.box, false, widths);
        EXPECT_EQ(lines_of(c.text, layout), c.lines);
        EXPECT_LE(layout.pixels, c.pixels_at_most);
        EXPECT_GE(layout.pixels, c.pixels_at_least);
        if (c.box.x > 0 && layout.pixels > kSmallestLaidOutPixels) {
            EXPECT_LE(layout.size().x, c.box.x);
            if (layout.lines.size() > 1) {
                EXPECT_LE(layout.size().y, c.box.y);
            }
        }
    }
}

// Arabic comes shaped in visual order: the sentence starts at the right, so the top line takes
// the words from the right end.
TEST(TextLayout, RightToLeftTextFillsItsTopLineFromTheRight) {
    const FixedGlyphWidths widths(0.5f);
    const std::string first = "\xEF\xBA\x8D\xEF\xBA\x8D";  // two letters each
    const std::string second = "\xEF\xBA\x8E\xEF\xBA\x8E";
    const std::string third = "\xEF\xBA\x8F\xEF\xBA\x8F";
    const std::string text = third + " " + second + " " + first;  // read right to left
    const TextLayout layout = lay_out_text(text, 20.0f, {75, 100}, false, widths);
    EXPECT_EQ(lines_of(text, layout), (std::vector<std::string>{second + " " + first, third}));
    EXPECT_FLOAT_EQ(layout.lines[0].width, 50.0f);
}

TEST(TextLayout, LinesLandByTheAlignmentInsideTheRect) {
    const FixedGlyphWidths widths(0.5f);
    const TextLayout layout = lay_out_text("AB CDEF", 20.0f, {50, 100}, false, widths);
    ASSERT_EQ(layout.lines.size(), 2u);  // 20 px and 40 px wide, 22 px apart
    const UiRect rect{{100, 200}, {150, 300}};
    struct Case {
        TextAlign align;
        glm::vec2 first;
        glm::vec2 second;
        UiRect block;
    };
    const Case cases[] = {
        {TextAlign::UpperLeft, {100, 200}, {100, 222}, {{100, 200}, {140, 244}}},
        {TextAlign::MiddleCenter, {115, 228}, {105, 250}, {{105, 228}, {145, 272}}},
        {TextAlign::LowerRight, {130, 256}, {110, 278}, {{110, 256}, {150, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        const PlacedText placed = place_text(layout, rect, c.align);
        EXPECT_FLOAT_EQ(placed.line_origins[0].x, c.first.x);
        EXPECT_FLOAT_EQ(placed.line_origins[0].y, c.first.y);
        EXPECT_FLOAT_EQ(placed.line_origins[1].x, c.second.x);
        EXPECT_FLOAT_EQ(placed.line_origins[1].y, c.second.y);
        EXPECT_FLOAT_EQ(placed.block.min.x, c.block.min.x);
        EXPECT_FLOAT_EQ(placed.block.min.y, c.block.min.y);
        EXPECT_FLOAT_EQ(placed.block.max.x, c.block.max.x);
        EXPECT_FLOAT_EQ(placed.block.max.y, c.block.max.y);
    }
}

TEST(TextLayout, MeasuresLettersNotBytes) {
    const FixedGlyphWidths widths(0.5f);
    // "Ü" is two bytes, the Arabic presentation form three: each one letter wide.
    EXPECT_FLOAT_EQ(text_width("\xC3\x9C"
                               "B",
                               20.0f, false, widths),
                    20.0f);
    EXPECT_FLOAT_EQ(text_width("\xEF\xBA\x8D", 20.0f, false, widths), 10.0f);
    EXPECT_FLOAT_EQ(text_width("broken \xC3", 20.0f, false, widths), 80.0f);
}

}  // namespace
}  // namespace vk
