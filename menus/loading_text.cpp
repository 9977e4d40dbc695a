#include "menus/loading_text.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input/input_service.h"
#include "engine/scene_load.h"

namespace vk {

int loading_percent(float progress) {
    // NaN would pass through the clamp, and converting it to int is undefined, so non-finite
    // progress reads 0. Otherwise 0.3 gives 33, and anything above 0.9 gives 100.
    if (!std::isfinite(progress)) return 0;
    return static_cast<int>(std::clamp(progress / loading_text::kHeldProgress, 0.0f, 1.0f) *
                            100.0f);
}

const HandlerTable& loading_text::handler_table() {
    static const HandlerTable table(
        "loading_text", {handler<&loading_text::start_loading>("start_loading"),
                         handler<&loading_text::start_loading_loaded>("start_loading_loaded"),
                         handler<&loading_text::onlick_next_pressed>("onlick_next_pressed")});
    return table;
}

void loading_text::before_first_frame() {
    if (SceneNode* host = find_with_tag("ads_obj")) ads_obj = host;
}

void loading_text::on_activate() {
    loaded = false;
    shown_on_frame_ = engine().time().frame;
    for (const Ref<SceneNode>& hidden : objs)
        if (hidden) hidden->set_active(false);
}

void loading_text::every_frame() {
    // Nothing behind the screen hears a key; the scene it brings does. Not on the frame it came
    // up in: that frame's press is the one that opened it.
    if (engine().time().frame != shown_on_frame_) input_service().carry_presses_over();
    looper += 1;
    if (looper < kDotFrames) return;
    changer += 1;
    looper = 0;
    if (loaded || !loading_string) return;
    static const char* const kDots[] = {".", "..", "..."};
    loading_string->text = kDots[changer % 3];
}

void loading_text::start_loading(std::string scene_name) {
    start_routine(AsynchronousLoad(std::move(scene_name)));
}

void loading_text::start_loading_loaded() {
    start_loading(engine().active_scene_name());
}

void loading_text::onlick_next_pressed() {
    if (loaded) next_pressed = true;
}

// The name is taken by value because the routine outlives its caller; a reference could dangle
// after the first wait.
TimedRoutine loading_text::AsynchronousLoad(std::string scene) {
    // The owner shows the screen and starts the load in one call, before the screen's first
    // frame, so the host is looked up here too.
    if (!ads_obj) ads_obj = find_with_tag("ads_obj");
    if (ads_obj) send_message(ads_obj.get(), "LoadVelmoAds");
    loaded = false;
    co_await wait_seconds(1.0);
    co_await next_frame();
    std::shared_ptr<SceneLoad> load = engine().load_scene_async(scene, false);
    if (!load) co_return;  // an unknown scene: the engine has said so
    while (!load->is_done() && !loaded) {
        const float progress = load->progress();
        const std::string percent = std::to_string(loading_percent(progress)) + "%";
        if (loading_bar) loading_bar->set_fill_amount(progress);
        if (percentage_loaded) percentage_loaded->text = percent;
        if (progress == kHeldProgress) {
            // Fifteen polls raise `counter` from 0 to 15 while showing "99%"; the next one
            // releases the scene.
            if (counter >= kHoldFrames) {
                loaded = true;
                if (loading_bar) loading_bar->set_fill_amount(1.0f);
                if (percentage_loaded) percentage_loaded->text = "100%";
                load->set_allow_activation(true);
            } else {
                if (loading_bar) loading_bar->set_fill_amount(0.98f);
                counter += 1;
                if (percentage_loaded) percentage_loaded->text = "99%";
            }
        } else if (percentage_loaded) {
            percentage_loaded->text = percent;
        }
        co_await next_frame();
    }
}

}  // namespace vk
