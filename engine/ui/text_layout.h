// The one rule for putting a text in its box, used by the window to draw and by tests to check
// every menu: lines break only at spaces (and at '\n'), never inside a word, and when the
// widest word or the wrapped block is bigger than the box the whole text shrinks until it fits.
// Right-to-left text (shaped, in visual order) fills its lines from the right. Sizes are window
// pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace vk {

// The code point at `at` in UTF-8 text, and `at` moved past it; a broken byte counts as one
// unknown letter (U+FFFD).
uint32_t next_code_point(std::string_view text, size_t& at);

// How wide letters are: a font's advance of each code point at a font size of one pixel.
class GlyphWidths {
public:
    virtual ~GlyphWidths() = default;
    virtual float advance(uint32_t code, bool bold) const = 0;
};

// Every letter the same width: for when the real font is missing, and for small tests.
class FixedGlyphWidths : public GlyphWidths {
public:
    explicit FixedGlyphWidths(float width = 0.6f) : width_(width) {}
    float advance(uint32_t, bool) const override { return width_; }

private:
    float width_;
};

inline constexpr float kTextLineSpacing = 1.1f;        // line pitch in font sizes
inline constexpr float kSmallestLaidOutPixels = 6.0f;  // shrinking stops here

struct TextLine {
    size_t begin = 0;  // bytes into the text
    size_t end = 0;
    float width = 0.0f;  // pixels
};

struct TextLayout {
    float pixels = 0.0f;  // the font size it is drawn at, after any shrinking
    bool bold = false;
    std::vector<TextLine> lines;
    float line_height() const { return pixels * kTextLineSpacing; }
    glm::vec2 size() const;  // the widest line by all the lines
};

// Button captions and big titles are drawn bold; `pixels` is the size asked for.
bool text_drawn_bold(bool on_button, float pixels);

// Width of `text` on one line at `pixels`.
float text_width(std::string_view text, float pixels, bool bold, const GlyphWidths& widths);

// `text` laid out at `pixels` or smaller so it fits `box` (width 0 or less: no wrapping and no
// shrinking). A box too small even for the smallest size gets that size, words still whole.
TextLayout lay_out_text(std::string_view text, float pixels, glm::vec2 box, bool bold,
                        const GlyphWidths& widths);

// Where a laid-out text lands in `rect` (window space: min top-left, y down) by its alignment:
// the top-left of each line, and the block the lines cover.
struct PlacedText {
    std::vector<glm::vec2> line_origins;
    UiRect block;
};
PlacedText place_text(const TextLayout& layout, const UiRect& rect, TextAlign alignment);

// A Text on its node, laid out the way the window draws it: its node's rect in window space, its
// font size in screen pixels, bold when it is a button's caption.
struct LaidOutText {
    UiRect rect;  // window space
    TextLayout layout;
    PlacedText placed;
};
LaidOutText lay_out_text_on_node(const Text& text, float window_height, const GlyphWidths& widths);

}  // namespace vk
