// UiFonts: the Dear ImGui context the UI is drawn with, and its fonts — DejaVu Sans and Sans Bold
// baked at 18 and 36 px with Latin, arrows and the Arabic presentation forms (texts come already
// shaped), plus a 64 px title face with Latin only. A text is drawn with the nearest baked size at
// or above its own, so small labels are not blurred by shrinking a big glyph; bigger texts are
// scaled up from the largest face that has all their letters. The atlas is one channel: a quarter
// of the memory of the RGBA one ImGui's renderer would make.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font_widths.h"

struct ImFont;

namespace vk {

class UiFonts {
public:
    static constexpr const char* kRegularFile = kRegularFontFile;
    static constexpr const char* kBoldFile = kBoldFontFile;

    // Makes the ImGui context, its GL3 drawing and the font texture (a GL context must be
    // current); a missing font file falls back to ImGui's own font (Latin only), with the reason
    // in note().
    UiFonts();
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    // The font to draw `text`, `pixels` high, with.
    ImFont* pick(float pixels, bool bold, std::string_view text = {}) const;
    const std::string& note() const { return note_; }
    // The letter widths texts are laid out with: the same font files, or an even guess for the
    // plain fallback font.
    const GlyphWidths& widths() const;

    // The font texture's size in pixels (one byte each).
    int atlas_width() const { return atlas_width_; }
    int atlas_height() const { return atlas_height_; }

private:
    struct Baked {
        float pixels;
        bool bold;
        bool latin_only;  // the title face: no arrows, shapes or Arabic
        ImFont* font;
    };
    std::vector<Baked> baked_;
    std::string note_;
    std::unique_ptr<FontWidths> widths_;
    FixedGlyphWidths fallback_widths_{0.54f};
    uint32_t texture_ = 0;
    int atlas_width_ = 0;
    int atlas_height_ = 0;
};

// True when every letter of `text` (UTF-8) is in the title face's Latin ranges.
bool latin_only(std::string_view text);
// True when the small faces' atlas has every letter of `text` (UTF-8).
bool atlas_has_glyphs(std::string_view text);

}  // namespace vk
