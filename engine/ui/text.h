// Text: a line or block of UTF-8 text on a UI node, drawn inside the node's rect.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/script.h"

namespace vk {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Text() = default;
    explicit Text(std::string initial) : text(std::move(initial)) {}

    // Shown on screen: the script is enabled and its node is active.
    bool visible() const { return is_active_and_enabled(); }

    // Font size in canvas units; anything not finite and positive draws at the smallest size.
    float drawn_font_size() const;

    std::string text;         // UTF-8
    float font_size = 14.0f;  // canvas units
    glm::vec4 color{1.0f};    // RGBA, 0..1
    // A rim round the letters so the text reads over a bright sky or snow; alpha 0 draws none.
    glm::vec4 outline{0.0f};
    TextAlign alignment = TextAlign::UpperLeft;
    bool raycast_target = true;  // takes the pointer (a label on a button passes it on)
};

}  // namespace vk
