#include "race/race_keys.h"

#include <initializer_list>

#include "engine/engine.h"
#include "engine/input/input_service.h"
#include "engine/input/panel_keys.h"
#include "engine/ui/button.h"
#include "engine/ui/modal_panel.h"
#include "engine/vehicle/vehicle_controller.h"
#include "state/run_state.h"

namespace vk {

namespace {

// Clicks the first of these buttons that is on screen and can be pressed.
bool click_first(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        SceneNode* node = engine().find_by_name(name);
        Button* button = node ? node->get_script<Button>() : nullptr;
        if (button && button->interactable && button->is_active_and_enabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

}  // namespace

const HandlerTable& race_keys::handler_table() {
    static const HandlerTable table("race_keys");
    return table;
}

void race_keys::every_frame() {
    InputService& input = input_service();
    const PanelKey key = panel_key_pressed(input);
    const bool reset = input.went_down(Key::R) || input.went_down(GamepadButton::Y);
    // The panel on top takes the keys; nothing behind it hears them. Looked for only when a key
    // went down: most frames have none.
    if ((key != PanelKey::None || reset) && !send_panel_key(engine(), key)) {
        if (input.went_down(Key::Escape) || input.went_down(GamepadButton::Start))
            click_first({"pause_button"});
        if (reset) click_first({"ResetCarPosBtn"});
    }

    // Space holds the handbrake once the race runs (before it the setup holds it).
    const bool space = input.is_down(Key::Space);
    if (space != handbrake_held_ && run_state().is_Race_Begin) {
        if (SceneNode* car = engine().find_with_tag("car"))
            if (auto* controller = car->get_script<VehicleController>())
                controller->handbrake_input = space ? 1.0f : 0.0f;
    }
    handbrake_held_ = space;
}

}  // namespace vk
