// TextShaper: turns right-to-left text (Arabic) into what a left-to-right glyph drawer can show:
// the letters in their joined presentation forms, in visual order.
#pragma once

#include <string>
#include <string_view>

namespace vk {

class TextShaper {
public:
    virtual ~TextShaper() = default;

    // UTF-8 in logical order in, UTF-8 in visual order out. Text that is not valid UTF-8 comes back
    // unchanged.
    virtual std::string shape_right_to_left(std::string_view text) = 0;
};

}  // namespace vk
