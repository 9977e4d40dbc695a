// UiDrawer: the engine's UI model painted with Dear ImGui draw lists, over the 3D frame.
//
// Canvases and their nodes go in the engine's own draw order (canvases_in_draw_order,
// ui_nodes_in_draw_order), the same order the pointer raycast uses, so what the player sees on
// top is what a click hits. Images without sprites draw as rounded colour rects with their fill
// (bars, vertical fills, the radial countdown ring); buttons look pressed while held and greyed
// when not interactable; sliders draw their track, fill and knob; scroll views clip their content.
#pragma once

#include <glm/vec2.hpp>

#include "app/window/ui_fonts.h"

namespace vk {

class Engine;

class UiDrawer {
public:
    // Draws into the framebuffer bound now, `frame_size` drawable pixels big.
    void draw(Engine& engine, glm::ivec2 frame_size, float seconds);
    const std::string& note() const { return fonts_.note(); }

private:
    UiFonts fonts_;
};

}  // namespace vk
