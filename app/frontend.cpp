/*
 * Provides the default input path of a front-end, straight into the UI pointers and the input
 * service, and the test for a quit request.
 */
#include "app/frontend.h"

#include "engine/input/input_service.h"
#include "engine/engine.h"
#include "engine/services/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"

namespace vk {

void Frontend::click_at(glm::vec2 window_point) {
    const glm::vec2 point = window_to_ui(window_point, Canvas::screen_size().y);
    UiInput& pointers = ui_input();
    // Down and up go to the same point with no frame between them.
    pointers.pointer_down(UiInput::kMousePointer, point);
    pointers.pointer_up(UiInput::kMousePointer, point);
}

void Frontend::key_event(Key key, bool down) {
    if (down)
        input_service().key_down(key);
    else
        input_service().key_up(key);
}

bool game_asked_to_quit(Engine& engine) {
    const Platform* platform = engine.services().platform;
    // Without a platform service the answer is false.
    return platform && platform->quit_requested();
}

}  // namespace vk
