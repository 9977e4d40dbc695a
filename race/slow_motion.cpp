/*
 * Turns a slow-motion request into a change of the engine's time scale and back. StartSlowMo only
 * raises a flag in the run state; the next every_frame consumes it, switches the scale and runs
 * the timer.
 */
#include "race/slow_motion.h"

#include "engine/engine.h"
#include "state/run_state.h"

namespace vk {

const HandlerTable& SlowMotion::handler_table() {
    static const HandlerTable table("SlowMotion",
                                    {handler<&SlowMotion::StartSlowMo>("StartSlowMo")});
    return table;
}

void SlowMotion::before_first_frame() {
    run_state().is_slowmo = false;
    run_state().is_slowmo_in_process = false;
    speed = 5.0f;
}

void SlowMotion::StartSlowMo(float N_speed) {
    run_state().is_slowmo = true;
    speed = N_speed;
}

void SlowMotion::every_frame() {
    Engine& game = engine();
    if (run_state().is_slowmo) {
        if (game.time_scale() != 1.0f) {
            game.set_time_scale(1.0f);
        } else {
            game.set_time_scale(kSlowScale);
            run_state().is_slowmo_in_process = true;
        }
        // Cleared whichever way the scale went, so one request causes one switch.
        run_state().is_slowmo = false;
    }
    // The frame's time is already slowed, so the timer counts game time, sped up by `speed`.
    if (game.time_scale() == kSlowScale) currentBulletTimer += game.time().delta * speed;
    // With an allowance of 1 and a speed of 5 this passes after about 0.2 seconds of game time,
    // roughly 0.67 real seconds at scale 0.3.
    if (currentBulletTimer > bulletTimeAllowed) {
        currentBulletTimer = 0.0f;
        game.set_time_scale(1.0f);
        run_state().is_slowmo_in_process = false;
    } else if (run_state().is_slowmo_in_process && game.time_scale() == 1.0f) {
        run_state().is_slowmo_in_process = false;
    }
}

}  // namespace vk
