#include "scenes/hud_outline.h"

#include <vector>

#include "engine/scene_node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace vk {

namespace {

constexpr glm::vec4 kRim{0.04f, 0.05f, 0.10f, 0.85f};

bool on_a_button(const SceneNode& node, const SceneNode& hud) {
    for (const SceneNode* at = &node; at && at != &hud; at = at->parent())
        if (at->get_script<Button>()) return true;
    return false;
}

// Dark ink is meant for a bright backing of its own (a badge): a dark rim would only blur it.
bool dark_ink(const Text& text) {
    const glm::vec4 c = text.color;
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < 0.35f;
}

}  // namespace

void outline_hud_texts(SceneNode* hud) {
    if (!hud) return;
    std::vector<Text*> texts;
    hud->get_scripts_in_children<Text>(texts, true);
    for (Text* text : texts)
        if (!on_a_button(text->node(), *hud) && !dark_ink(*text)) text->outline = kRim;
}

}  // namespace vk
