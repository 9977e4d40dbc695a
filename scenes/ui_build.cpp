/*
 * Builds UI nodes from two primitives: one places a sized rect at an anchor point, the other
 * stretches a rect over its parent. The panel, text and button helpers put their scripts on a node
 * made by the first. The overloads taking a TextKey pass the bare key through as the text, then
 * attach the language script to the finished label.
 */
#include "scenes/ui_build.h"

#include <algorithm>

#include "engine/scene_node.h"
#include "engine/ui/rect_transform.h"
#include "race_ui/langauge_changer_ui_text.h"

namespace vk {

SceneNode* ui_node(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
                   glm::vec2 size) {
    SceneNode* node = parent->create_child(name);
    auto* rect = node->add_script<RectTransform>();
    // Anchors and pivot share one point, so the position is an inset from that edge or corner: at
    // top_right, {-20, -10} puts the node's own top right corner 20 left of and 10 below its
    // parent's.
    rect->anchor_min = at;
    rect->anchor_max = at;
    rect->pivot = at;
    rect->anchored_position = position;
    rect->size_delta = size;
    return node;
}

SceneNode* ui_fill(SceneNode* parent, const std::string& name) {
    SceneNode* node = parent->create_child(name);
    node->add_script<RectTransform>()->stretch_to_parent();
    return node;
}

Image* ui_panel(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
                glm::vec2 size, Color colour) {
    auto* image = ui_node(parent, name, at, position, size)->add_script<Image>();
    image->color = colour;
    return image;
}

Text* ui_text(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
              glm::vec2 size, const std::string& text, float font_size, TextAlign align,
              Color colour) {
    auto* label = ui_node(parent, name, at, position, size)->add_script<Text>(text);
    label->font_size = font_size;
    label->alignment = align;
    label->color = colour;
    // A label lying over a button would otherwise take the pointer hit meant for the button.
    label->raycast_target = false;
    return label;
}

// The text must already hold its key as its string, since the script is added without being told
// one.
Text* localize(Text* text) {
    text->node().add_script<Langauge_Changer_UI_Text>();
    return text;
}

Text* ui_text(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
              glm::vec2 size, const TextKey& text, float font_size, TextAlign align, Color colour) {
    return localize(ui_text(parent, name, at, position, size, text.key, font_size, align, colour));
}

Button* ui_button(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
                  glm::vec2 size, const TextKey& caption, Color colour, Script* target,
                  const std::string& handler, MessageArg arg) {
    Button* button = ui_button(parent, name, at, position, size, caption.key, colour, target,
                               handler, std::move(arg));
    // The label is found by the name the plain overload gives it, so the two must change together.
    // An empty key makes no label, and then there is nothing to localize.
    if (SceneNode* label = button->node().find(name + "_label"))
        if (Text* text = label->get_script<Text>()) localize(text);
    return button;
}

Button* ui_button(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
                  glm::vec2 size, const std::string& caption, Color colour, Script* target,
                  const std::string& handler, MessageArg arg) {
    SceneNode* node = ui_node(parent, name, at, position, size);
    node->add_script<Image>()->color = colour;
    auto* button = node->add_script<Button>();
    if (target) button->add_binding(target, handler, std::move(arg));
    // The caption keeps clear of the button's edges: a long word shrinks before it touches them.
    const glm::vec2 caption_box{std::max(size.x - 24.0f, size.x * 0.8f), size.y};
    // The 24 unit margin applies from a width of 120 up, the 80% share below that: 160 wide leaves
    // 136, 60 wide leaves 48.
    if (!caption.empty())
        ui_text(node, name + "_label", anchor::centre, {0, 0}, caption_box, caption,
                size.y * 0.42f);
    return button;
}

}  // namespace vk
