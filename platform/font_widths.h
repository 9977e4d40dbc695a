// The letter widths of the fonts the window draws with (DejaVu Sans and Sans Bold), read from the
// same font files with stb_truetype, so a headless test lays texts out exactly as they are drawn.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/text_layout.h"

namespace vk {

inline constexpr const char* kRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontWidths : public GlyphWidths {
public:
    // Null (and the reason in `why`) when a font file is missing or unreadable.
    static std::unique_ptr<FontWidths> load(std::string* why = nullptr,
                                            const std::string& regular = kRegularFontFile,
                                            const std::string& bold = kBoldFontFile);
    ~FontWidths() override;

    // Letters the bold face lacks come from the regular one, and those neither has are drawn
    // as the regular face's '?', as the window's font atlas does.
    float advance(uint32_t code, bool bold) const override;

private:
    struct Face;
    FontWidths();
    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
};

}  // namespace vk
