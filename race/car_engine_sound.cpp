/*
 * Keeps one looping source in step with the car: it is set up before the first frame, then each
 * frame is either stopped or given a fresh volume and pitch.
 */
#include "race/car_engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/vehicle/vehicle_controller.h"
#include "state/run_state.h"

namespace vk {

const HandlerTable& car_engine_sound::handler_table() {
    static const HandlerTable table("car_engine_sound");
    return table;
}

float car_engine_sound::pitch_at(float kmh) {
    // A NaN would pass through the clamp, so a non-finite speed falls back to idle.
    if (!std::isfinite(kmh)) return kIdlePitch;
    // Reversing sounds like driving forward at the same speed. At 90 km/h the share is 0.5, giving
    // 0.7 + 1.5 * 0.5 = 1.45.
    const float share = std::clamp(std::abs(kmh) / kTopSpeed, 0.0f, 1.0f);
    return kIdlePitch + (kTopPitch - kIdlePitch) * share;
}

void car_engine_sound::before_first_frame() {
    source_ = node().get_script<AudioSource>();
    if (!source_) source_ = node().add_script<AudioSource>(hum);
    source_->clip = hum;
    source_->set_loop(true);
    // The race silences it with its other sounds while paused.
    if (SceneNode* gui = find_with_tag("ingamegui")) send_message(gui, "Add_Object", &node());
}

void car_engine_sound::every_frame() {
    if (!source_ || !hum) return;
    auto* car = node().get_script<VehicleController>();
    const bool running = car && car->engine_running() && engine().time_scale() > 0.0f &&
                         !run_state().isSoundMute && run_state().sound_volume > 0.0f;
    if (!running) {
        if (source_->is_clip_playing()) source_->stop();
        return;
    }
    // A sound_volume of 0.5 plays at exactly kVolume; 1 doubles it to 1.1.
    source_->set_volume(kVolume * run_state().sound_volume * 2.0f);
    source_->set_pitch(pitch_at(car->speed()));
    // Started only when not already playing, so the loop is not restarted each frame.
    if (!source_->is_clip_playing()) source_->play();
}

}  // namespace vk
