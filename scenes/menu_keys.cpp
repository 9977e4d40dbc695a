#include "scenes/menu_keys.h"

#include "engine/engine.h"
#include "engine/input/input_service.h"
#include "engine/input/panel_keys.h"

namespace vk {

const HandlerTable& menu_keys::handler_table() {
    static const HandlerTable table("menu_keys");
    return table;
}

void menu_keys::every_frame() {
    // Most frames press nothing: the panels are looked through only when a key went down.
    if (const PanelKey key = panel_key_pressed(input_service()); key != PanelKey::None)
        send_panel_key(engine(), key);
}

}  // namespace vk
