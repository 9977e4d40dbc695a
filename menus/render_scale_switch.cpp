/*
 * Shows the saved render scale in a caption and steps it on a press, with the saved number as the
 * only state, so a change made elsewhere reaches the caption at the next refresh.
 */
#include "menus/render_scale_switch.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "state/language_changer_manager.h"
#include "state/render_scale_setting.h"
#include "state/saved_keys.h"

namespace vk {

const HandlerTable& render_scale_switch::handler_table() {
    static const HandlerTable table("render_scale_switch",
                                    {handler<&render_scale_switch::step>("step")});
    return table;
}

void render_scale_switch::show_state() {
    if (!caption) return;
    // No value here means Auto. A fixed scale is rounded to a whole percentage, so 0.75 reads "75
    // %".
    const std::optional<float> fixed =
        fixed_render_scale(engine().prefs().get_float(keys::render_scale, kRenderScaleAuto));
    const std::string value =
        fixed ? std::to_string(static_cast<int>(std::lround(*fixed * 100))) + " %"
              : localized_text("resolution_auto");
    const std::string shown = localized_text("resolution") + ": " + value;
    // This runs every frame, so the text is assigned only when it differs.
    if (caption->text != shown) caption->text = shown;
}

void render_scale_switch::step() {
    PrefStore& prefs = engine().prefs();
    // Saved before the refresh, because show_state reads the setting back from the preferences.
    prefs.set_float(keys::render_scale,
                    next_render_scale(prefs.get_float(keys::render_scale, kRenderScaleAuto)));
    show_state();
    if (Camera* camera = Camera::main()) send_message(&camera->node(), "Click");
}

}  // namespace vk
