/*
 * Measures letters for a one-pixel font from two font files held in memory. load opens both faces
 * or returns nothing; advance then asks one face after another, taking a negative width as the
 * sign to go on to the next.
 */
#include "platform/font_widths.h"

#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace vk {

struct FontWidths::Face {
    // stb_truetype keeps a pointer into these bytes instead of a copy, so they must stay unchanged
    // for as long as `info` is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale = 0.0f;  // font units to pixels at a one-pixel font
    // The const advance fills this, so two threads must not measure with the same face at once.
    mutable std::unordered_map<uint32_t, float> known;

    bool open(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        if (!file) return false;
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (bytes.empty()) return false;
        const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) return false;
        // The atlas sizes its faces by pixel height (ascent to descent), so the same here.
        scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
        return scale > 0.0f;
    }
    // The advance at one pixel, or a negative number when the face has no such letter.
    float advance(uint32_t code) const {
        if (const auto found = known.find(code); found != known.end()) return found->second;
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(code));
        float width = -1.0f;
        // Glyph 0 means the font has no such letter; the -1 is remembered as well, so the font is
        // not searched again.
        if (glyph != 0) {
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
            // With 2000 units from ascent to descent the scale is 0.0005, and an advance of 1000
            // units becomes 0.5.
            width = static_cast<float>(advance) * scale;
        }
        known.emplace(code, width);
        return width;
    }
};

// Both are defined here, where Face is complete, because the unique_ptr members need its size to
// delete it.
FontWidths::FontWidths() = default;
FontWidths::~FontWidths() = default;

std::unique_ptr<FontWidths> FontWidths::load(std::string* why, const std::string& regular,
                                             const std::string& bold) {
    std::unique_ptr<FontWidths> widths(new FontWidths());
    widths->regular_ = std::make_unique<Face>();
    widths->bold_ = std::make_unique<Face>();
    for (const auto& [face, path] :
         {std::pair{widths->regular_.get(), &regular}, std::pair{widths->bold_.get(), &bold}}) {
        if (!face->open(*path)) {
            if (why) *why = "cannot read the font " + *path;
            return nullptr;
        }
    }
    return widths;
}

float FontWidths::advance(uint32_t code, bool bold) const {
    if (code == '\n') return 0.0f;
    if (bold)
        if (const float width = bold_->advance(code); width >= 0.0f) return width;
    if (const float width = regular_->advance(code); width >= 0.0f) return width;
    // If even '?' is missing, the -1 becomes a width of 0, so callers get no negative advance.
    return std::max(0.0f, regular_->advance('?'));
}

}  // namespace vk
