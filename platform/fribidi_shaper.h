// FribidiShaper: the TextShaper over FriBidi — each line of a right-to-left paragraph reordered
// into visual order, with Arabic letters joined into their presentation forms.
#pragma once

#include "engine/services/text_shaper.h"

namespace vk {

class FribidiShaper : public TextShaper {
public:
    std::string shape_right_to_left(std::string_view text) override;
};

}  // namespace vk
