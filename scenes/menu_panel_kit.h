// The pieces every menu panel is made of: a full-screen panel that owns the keys while it is on
// top, a card with a title, and a panel's standard title row.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "scenes/ui_build.h"

namespace vk {

class ModalPanel;

// A full-screen panel, hidden, drawn in `backdrop`, with its ModalPanel (main and back buttons to
// be filled in by the builder).
SceneNode* menu_panel(SceneNode* canvas, const std::string& name, Color backdrop);
ModalPanel& panel_keys(SceneNode* panel, Button* main, Button* back);
// A centred card with a title across its top.
SceneNode* menu_card(SceneNode* panel, const TextKey& title, glm::vec2 size);

}  // namespace vk
