#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace vk {

uint32_t next_code_point(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    if (at + length > text.size()) length = 1;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (byte(at + i) & 0x3F);
    at += length;
    return length == 1 && lead >= 0x80 ? 0xFFFD : code;
}

namespace {

struct Word {
    size_t begin;
    size_t end;
    float width;  // at one pixel
};

// The words of one paragraph (split at spaces), measured at a font size of one pixel.
std::vector<Word> words_of(std::string_view text, size_t begin, size_t end, bool bold,
                           const GlyphWidths& widths) {
    std::vector<Word> words;
    size_t at = begin;
    while (at < end) {
        while (at < end && text[at] == ' ')
            ++at;
        if (at >= end) break;
        Word word{at, at, 0.0f};
        while (at < end && text[at] != ' ')
            word.width += widths.advance(next_code_point(text, at), bold);
        word.end = at;
        words.push_back(word);
    }
    return words;
}

struct Paragraph {
    std::vector<Word> words;
    size_t begin;  // where an empty paragraph's line sits
};

std::vector<Paragraph> paragraphs_of(std::string_view text, bool bold, const GlyphWidths& widths) {
    std::vector<Paragraph> paragraphs;
    size_t at = 0;
    while (true) {
        const size_t stop = std::min(text.find('\n', at), text.size());
        paragraphs.push_back({words_of(text, at, stop, bold, widths), at});
        if (stop >= text.size()) break;
        at = stop + 1;
    }
    return paragraphs;
}

// Greedy lines at `pixels`, each as wide as will go inside `width` (no limit when width <= 0).
// Greedy lines at `pixels`, each as wide as will go inside `width` (no limit when width <= 0).
// Right-to-left text comes shaped in visual order, its first word rightmost: its lines fill from
// the right end, so the top line still starts the sentence.
std::vector<TextLine> wrap(const std::vector<Paragraph>& paragraphs, float pixels, float width,
                           float space, bool right_to_left) {
    std::vector<TextLine> lines;
    for (const Paragraph& paragraph : paragraphs) {
        if (paragraph.words.empty()) {
            lines.push_back({paragraph.begin, paragraph.begin, 0.0f});
            continue;
        }
        TextLine line;
        bool open = false;
        const size_t count = paragraph.words.size();
        for (size_t i = 0; i < count; ++i) {
            const Word& word = paragraph.words[right_to_left ? count - 1 - i : i];
            const float word_width = word.width * pixels;
            const size_t spaces = right_to_left ? line.begin - word.end : word.begin - line.end;
            const float gap = static_cast<float>(spaces) * space * pixels;
            if (open && (width <= 0.0f || line.width + gap + word_width <= width)) {
                (right_to_left ? line.begin : line.end) = right_to_left ? word.begin : word.end;
                line.width += gap + word_width;
                continue;
            }
            if (open) lines.push_back(line);
            line = {word.begin, word.end, word_width};
            open = true;
        }
        lines.push_back(line);
    }
    return lines;
}

// Hebrew, Arabic and their presentation forms.
bool right_to_left_text(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const uint32_t code = next_code_point(text, at);
        if ((code >= 0x0590 && code <= 0x08FF) || (code >= 0xFB1D && code <= 0xFDFF) ||
            (code >= 0xFE70 && code <= 0xFEFF))
            return true;
    }
    return false;
}

// A label inside a button (its own node's or one above) is that button's caption.
bool on_button(const SceneNode& node) {
    for (const SceneNode* at = &node; at; at = at->parent()) {
        for (const Button* button : at->get_scripts<Button>())
            if (button->enabled()) return true;
        for (const Canvas* canvas : at->get_scripts<Canvas>())
            if (canvas->enabled()) return false;
    }
    return false;
}

}  // namespace

glm::vec2 TextLayout::size() const {
    float widest = 0.0f;
    for (const TextLine& line : lines)
        widest = std::max(widest, line.width);
    return {widest, line_height() * static_cast<float>(lines.size())};
}

bool text_drawn_bold(bool on_button, float pixels) {
    return on_button || pixels >= 30.0f;
}

float text_width(std::string_view text, float pixels, bool bold, const GlyphWidths& widths) {
    float width = 0.0f;
    for (size_t at = 0; at < text.size();)
        width += widths.advance(next_code_point(text, at), bold);
    return width * pixels;
}

TextLayout lay_out_text(std::string_view text, float pixels, glm::vec2 box, bool bold,
                        const GlyphWidths& widths) {
    TextLayout layout;
    layout.bold = bold;
    layout.pixels = pixels;
    const std::vector<Paragraph> paragraphs = paragraphs_of(text, bold, widths);
    const float space = widths.advance(' ', bold);
    const bool right_to_left = right_to_left_text(text);
    const bool fitted = box.x > 0.0f && box.y > 0.0f && pixels > kSmallestLaidOutPixels;
    if (!fitted) {
        layout.lines = wrap(paragraphs, pixels, box.x, space, right_to_left);
        return layout;
    }
    float widest_word = 0.0f;
    for (const Paragraph& paragraph : paragraphs)
        for (const Word& word : paragraph.words)
            widest_word = std::max(widest_word, word.width);
    const float floor = kSmallestLaidOutPixels;
    // A word wider than the box sets the size outright; a block taller than the box then shrinks
    // it step by step (fewer pixels can mean fewer lines, so each step wraps again).
    float size = pixels;
    if (widest_word * size > box.x) size = std::max(floor, box.x / widest_word * 0.999f);
    while (true) {
        layout.pixels = size;
        layout.lines = wrap(paragraphs, size, box.x, space, right_to_left);
        const float block = size * kTextLineSpacing * static_cast<float>(layout.lines.size());
        // One line may sit taller than its box (a caption in a slim bar): only a wrapped block
        // has to stay inside, where it would run into what is above and below.
        if (layout.lines.size() <= 1 || block <= box.y || size <= floor) break;
        size = std::max(floor, size * 0.94f);
    }
    return layout;
}

PlacedText place_text(const TextLayout& layout, const UiRect& rect, TextAlign alignment) {
    PlacedText placed;
    const glm::vec2 size = layout.size();
    const int align = static_cast<int>(alignment);
    const int column = align % 3;  // 0 left, 1 centre, 2 right
    const int row = align / 3;     // 0 upper, 1 middle, 2 lower
    float y = row == 0   ? rect.min.y
              : row == 1 ? rect.center().y - size.y * 0.5f
                         : rect.max.y - size.y;
    placed.block = {{rect.max.x, y}, {rect.min.x, y + size.y}};
    for (const TextLine& line : layout.lines) {
        const float x = column == 0   ? rect.min.x
                        : column == 1 ? rect.center().x - line.width * 0.5f
                                      : rect.max.x - line.width;
        placed.line_origins.emplace_back(x, y);
        placed.block.min.x = std::min(placed.block.min.x, x);
        placed.block.max.x = std::max(placed.block.max.x, x + line.width);
        y += layout.line_height();
    }
    if (layout.lines.empty()) placed.block = {{rect.min.x, y}, {rect.min.x, y}};
    return placed;
}

LaidOutText lay_out_text_on_node(const Text& text, float window_height, const GlyphWidths& widths) {
    LaidOutText out;
    const UiFrame frame = ui_frame_of(text.node());
    out.rect = ui_rect_to_window(frame.screen_rect(), window_height);
    const float pixels = text.drawn_font_size() * std::abs(frame.scale.y);
    out.layout = lay_out_text(text.text, pixels, out.rect.size(),
                              text_drawn_bold(on_button(text.node()), pixels), widths);
    out.placed = place_text(out.layout, out.rect, text.alignment);
    return out;
}

}  // namespace vk
