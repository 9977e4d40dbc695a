/*
 * Keeps two nodes in step with the saved fullscreen number, where any non-zero value counts as on.
 * The number is read again on each frame.
 */
#include "menus/fullscreen_switch.h"

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "state/saved_keys.h"

namespace vk {

const HandlerTable& fullscreen_switch::handler_table() {
    static const HandlerTable table("fullscreen_switch",
                                    {handler<&fullscreen_switch::toggle>("toggle")});
    return table;
}

void fullscreen_switch::show_state() {
    const bool filled = engine().prefs().get_int(keys::fullscreen, 0) != 0;
    // Each node is switched only when its state differs, so the per-frame call leaves settled
    // nodes alone.
    if (on && on->active_self() != filled) on->set_active(filled);
    if (off && off->active_self() == filled) off->set_active(!filled);
}

void fullscreen_switch::toggle() {
    PrefStore& prefs = engine().prefs();
    prefs.set_int(keys::fullscreen, prefs.get_int(keys::fullscreen, 0) != 0 ? 0 : 1);
    show_state();
    if (Camera* camera = Camera::main()) send_message(&camera->node(), "Click");
}

}  // namespace vk
