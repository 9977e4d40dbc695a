/*
 * Turns logical-order UTF-8 into shaped, visually ordered UTF-8 for a renderer that simply draws
 * left to right. The text is decoded to code points and split at newlines, and each line goes
 * through FriBidi on its own before being encoded again. Text that cannot be decoded, or a line
 * FriBidi fails on, comes out unshaped rather than lost.
 */
#include "platform/fribidi_shaper.h"

#include <fribidi.h>

#include <optional>
#include <vector>

namespace vk {

namespace {

// Code points of valid UTF-8 (no overlongs, surrogates or values past U+10FFFF), or nothing.
std::optional<std::vector<FriBidiChar>> decode_utf8(std::string_view text) {
    std::vector<FriBidiChar> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        FriBidiChar code = 0;
        // The least value that needs this sequence length. The bytes C0 80 would decode to 0,
        // which is below 0x80, and are refused as overlong.
        FriBidiChar smallest = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // text is refused before it is read.
        if (i + extra >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: D8 A7 starts as 0x18, becomes 0x600 and ends
            // as 0x627.
            code = (code << 6) | (next & 0x3F);
        }
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

// The reverse of decode_utf8, so 0x627 gives D8 A7 again. It does no checking of its own and
// relies on being given valid code points.
void append_utf8(FriBidiChar code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// One line: bidi levels with a right-to-left base, Arabic joining and shaping, then visual order.
// When FriBidi fails (out of memory) the line goes out as it came.
void shape_line(std::vector<FriBidiChar> line, std::string& out) {
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    if (length == 0) return;
    // Shaping and reordering rewrite the line in place, so the fallback needs an untouched copy.
    const std::vector<FriBidiChar> logical = line;
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiArabicProp> joining(line.size());
    fribidi_get_bidi_types(line.data(), length, types.data());
    fribidi_get_bracket_types(line.data(), length, types.data(), brackets.data());
    // A fixed base direction, not one guessed from the first strong letter: a line that opens with
    // a Latin word still runs from the right.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base,
                                            levels.data()) == 0) {
        for (FriBidiChar code : logical)
            append_utf8(code, out);
        return;
    }
    // Joining depends on each letter's neighbours in logical order, so the joining and shaping
    // steps must come before the reordering.
    fribidi_get_joining_types(line.data(), length, joining.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), length,
                  joining.data(), line.data());
    // A result of 0 means failure here too, and by now the line holds shaped forms, hence the
    // copy.
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, types.data(), length, 0,
                             base, levels.data(), line.data(), nullptr) == 0) {
        for (FriBidiChar code : logical)
            append_utf8(code, out);
        return;
    }
    // A ligature leaves a zero-width filler where its second letter was; the font has no glyph.
    for (FriBidiChar code : line)
        if (code != 0xFEFF) append_utf8(code, out);
}

}  // namespace

std::string FribidiShaper::shape_right_to_left(std::string_view text) {
    const std::optional<std::vector<FriBidiChar>> codes = decode_utf8(text);
    // One bad byte anywhere returns the whole text unchanged, not just the line it is in.
    if (!codes) return std::string(text);
    std::string out;
    // Only a starting size: shaped Arabic forms take three bytes where the plain letters take two,
    // so the string may still grow.
    out.reserve(text.size() + 8);
    std::vector<FriBidiChar> line;
    for (FriBidiChar code : *codes) {
        if (code == '\n') {
            // Splitting before the reordering keeps the lines in their order from top to bottom.
            shape_line(std::move(line), out);
            // The vector was moved from, so it is cleared to a known empty state before it is
            // filled again.
            line.clear();
            out += '\n';
        } else {
            line.push_back(code);
        }
    }
    // The last line has no newline to trigger it. After a trailing newline it is empty, and
    // shape_line adds nothing.
    shape_line(std::move(line), out);
    return out;
}

}  // namespace vk
