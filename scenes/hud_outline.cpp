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

}  // namespace

void outline_hud_texts(SceneNode* hud) {
    if (!hud) return;
    std::vector<Text*> texts;
    hud->get_scripts_in_children<Text>(texts, true);
    for (Text* text : texts)
        if (!on_a_button(text->node(), *hud)) text->outline = kRim;
}

}  // namespace vk
