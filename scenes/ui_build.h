// Small helpers the scene builders use to lay out panels: a node placed in its parent, a coloured
// panel, a text, a button bound to a handler. Positions are canvas units (1280 x 720 reference,
// y up) from the anchor point.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/messages.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vk {

class SceneNode;
class Script;

namespace anchor {
inline constexpr glm::vec2 centre{0.5f, 0.5f};
inline constexpr glm::vec2 top{0.5f, 1.0f};
inline constexpr glm::vec2 bottom{0.5f, 0.0f};
inline constexpr glm::vec2 left{0.0f, 0.5f};
inline constexpr glm::vec2 right{1.0f, 0.5f};
inline constexpr glm::vec2 top_left{0.0f, 1.0f};
inline constexpr glm::vec2 top_right{1.0f, 1.0f};
inline constexpr glm::vec2 bottom_left{0.0f, 0.0f};
inline constexpr glm::vec2 bottom_right{1.0f, 0.0f};
}  // namespace anchor

namespace palette {
inline constexpr Color dim{0.02f, 0.03f, 0.08f, 0.72f};
// The pill under a race HUD value: dark and nearly opaque, so white and gold read on any sky.
inline constexpr Color hud_back{0.03f, 0.04f, 0.10f, 0.84f};
inline constexpr Color panel{0.10f, 0.13f, 0.24f, 0.94f};
inline constexpr Color button{0.16f, 0.42f, 0.86f, 1.0f};
inline constexpr Color quiet{0.24f, 0.29f, 0.45f, 1.0f};  // a secondary button on a panel
inline constexpr Color good{0.15f, 0.70f, 0.32f, 1.0f};
inline constexpr Color warn{0.95f, 0.55f, 0.10f, 1.0f};
inline constexpr Color bad{0.85f, 0.20f, 0.22f, 1.0f};
inline constexpr Color gold{1.0f, 0.82f, 0.20f, 1.0f};
inline constexpr Color text{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace palette

// A language key in place of a text: the text shows that key's text in the current language,
// looked up again each time it becomes active.
struct TextKey {
    std::string key;
};
inline TextKey operator""_key(const char* key, size_t length) {
    return TextKey{std::string(key, length)};
}

// A node with a RectTransform; anchored at `at` of its parent, its pivot there too.
SceneNode* ui_node(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
                   glm::vec2 size);
// A node that fills its parent.
SceneNode* ui_fill(SceneNode* parent, const std::string& name);
Image* ui_panel(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
                glm::vec2 size, Color colour);
Text* ui_text(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
              glm::vec2 size, const std::string& text, float font_size,
              TextAlign align = TextAlign::MiddleCenter, Color colour = palette::text);
Text* ui_text(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
              glm::vec2 size, const TextKey& text, float font_size,
              TextAlign align = TextAlign::MiddleCenter, Color colour = palette::text);
// A button with a caption, bound to `handler` on `target` (none when target is null).
Button* ui_button(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
                  glm::vec2 size, const std::string& caption, Color colour, Script* target,
                  const std::string& handler, MessageArg arg = {});
Button* ui_button(SceneNode* parent, const std::string& name, glm::vec2 at, glm::vec2 position,
                  glm::vec2 size, const TextKey& caption, Color colour, Script* target,
                  const std::string& handler, MessageArg arg = {});
// Makes a text built from a key follow the current language.
Text* localize(Text* text);

}  // namespace vk
