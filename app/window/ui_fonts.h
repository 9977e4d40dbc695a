// UiFonts: the Dear ImGui context the UI is drawn with, and its fonts — DejaVu Sans and Sans Bold
// baked at a few sizes, with Latin, arrows and the Arabic letters and presentation forms (texts
// come already shaped). A text is drawn with the nearest baked size at or above its own, so big
// titles stay sharp and small labels are not blurred by shrinking a big glyph.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ImFont;

namespace vk {

class UiFonts {
public:
    static constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Makes the ImGui context and its GL3 drawing; a missing font file falls back to ImGui's own
    // font (Latin only), with the reason in note().
    UiFonts();
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    // The font to draw `pixels`-high text with.
    ImFont* pick(float pixels, bool bold) const;
    const std::string& note() const { return note_; }

private:
    struct Baked {
        float pixels;
        bool bold;
        ImFont* font;
    };
    std::vector<Baked> baked_;
    std::string note_;
};

}  // namespace vk
