#include "scenes/startup_scene.h"

#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vk {

void build_startup_scene(Scene& scene) {
    SceneNode* canvas = scene.create_node("startup_canvas");
    canvas->add_script<Canvas>();

    SceneNode* title = canvas->create_child("title_text");
    auto* rect = title->add_script<RectTransform>();
    rect->size_delta = {800.0f, 120.0f};
    auto* text = title->add_script<Text>("Vorrakin");
    text->font_size = 72.0f;
    text->alignment = TextAlign::MiddleCenter;
}

}  // namespace vk
