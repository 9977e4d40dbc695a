/*
 * Runs a timed progress bar. Activation turns the configured seconds into a target, then each
 * frame adds its time and redraws the bar and percentage; passing the target stops the count and
 * calls now_start.
 */
#include "menus/fake_loading.h"

#include <string>

#include "engine/engine.h"

namespace vk {

const HandlerTable& fake_loading::handler_table() {
    static const HandlerTable table("fake_loading",
                                    {handler<&fake_loading::AssignImage>("AssignImage")});
    return table;
}

void fake_loading::on_activate() {
    if (buttonToLoad) buttonToLoad->set_fill_amount(0.0f);
    // The length must be saved before timeToLoad is zeroed, because that field then counts elapsed
    // seconds.
    originalTime = timeToLoad;
    timeToLoad = 0;
    canRun = true;
}

void fake_loading::every_frame() {
    if (!canRun) return;
    timeToLoad += engine().time().delta;
    // A zero or negative length counts as full at once, which avoids the division.
    const float fill = originalTime > 0 ? timeToLoad / originalTime : 1.0f;
    if (buttonToLoad) buttonToLoad->set_fill_amount(fill);
    const float shown = buttonToLoad ? buttonToLoad->fill_amount() : std::clamp(fill, 0.0f, 1.0f);
    if (PercentageText)
        PercentageText->text = std::to_string(static_cast<int>(shown * 100.0f)) + "%";
    if (timeToLoad > originalTime) {
        canRun = false;
        if (preloadingscene_script) call_handler(*preloadingscene_script, "now_start");
    }
}

void fake_loading::AssignImage(SceneNode*) {
    if (buttonToLoad) buttonToLoad->set_fill_amount(0.0f);
    canRun = true;
}

}  // namespace vk
