/*
 * Settles the size text is drawn at: NaN, infinity and anything below 1 give 1, other sizes pass
 * unchanged.
 */
#include "engine/ui/text.h"

#include <cmath>

namespace vk {

namespace {
constexpr float kSmallestFontSize = 1.0f;
}

const HandlerTable& Text::handler_table() {
    static const HandlerTable table("Text");
    return table;
}

float Text::drawn_font_size() const {
    if (!std::isfinite(font_size) || font_size < kSmallestFontSize) return kSmallestFontSize;
    return font_size;
}

}  // namespace vk
