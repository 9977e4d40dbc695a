/*
 * Ties a car, a clock and scene nodes to the race's outcome and to saved progress. The car script
 * reports a win or a loss to the GameManager it looked up before the first frame, and the clock
 * posts RaceTimeLeft on the bus. The last scripts decide whether their own node stays: one by the
 * count of unlocked levels, one by a flag in the run state.
 */
#include "race/outcome_helpers.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/game_manager.h"
#include "race/level_scripts.h"
#include "race/race_events.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {

const HandlerTable& Car_Level_Fail_Complete::handler_table() {
    static const HandlerTable table("Car_Level_Fail_Complete");
    return table;
}

void Car_Level_Fail_Complete::before_first_frame() {
    if (SceneNode* gui = find_with_tag("ingamegui")) game_manager = gui->get_script<GameManager>();
}

void Car_Level_Fail_Complete::win() {
    if (!game_manager) return;
    // Stored before call_game_end, so that anything the call reads already has this result.
    game_manager->is_game_status = true;
    if (SceneNode* env = find_with_tag("env"))
        if (auto* start = env->get_script<Level_Start_Position>()) start->start_Fireworks();
    game_manager->call_game_end();
}

void Car_Level_Fail_Complete::on_trigger_enter(SceneNode& other) {
    if (other.tag() == "win") {
        win();
    } else if (other.tag() == "lose" && game_manager) {
        game_manager->is_game_status = false;
        game_manager->call_game_end();
    }
    if (auto* car = node().get_script<VehicleController>()) car->kill_engine();
}

void Car_Level_Fail_Complete::on_collision_enter(const Collision& collision) {
    if (!collision.other) return;
    if (collision.other->tag() == "win") {
        win();
    } else if (collision.other->tag() == "lose" && game_manager) {
        if (auto* box = node().get_script<Collider>()) box->set_enabled(false);
        game_manager->is_game_status = false;
        game_manager->call_game_end();
    }
}

const HandlerTable& time_controller::handler_table() {
    static const HandlerTable table("time_controller",
                                    {handler<&time_controller::add_time>("add_time"),
                                     handler<&time_controller::time_finished>("time_finished")});
    return table;
}

// With 90 seconds the end lies 90 after now and the first post is due at 89 left.
void time_controller::before_first_frame() {
    init_time = engine().time().game_time;
    end_time = init_time + total_time;
    time_change_at = total_time - 1.0;
}

void time_controller::every_frame() {
    if (!run_state().is_Race_Begin) return;
    // Worked out from the fixed end time, not by subtracting frame lengths, so rounding does not
    // build up.
    total_time = static_cast<float>(end_time - engine().time().game_time);
    if (total_time <= time_change_at) {
        engine().bus().post(RaceTimeLeft{total_time});
        // The mark drops one second per post. After a long frame from 89.5 to 86.8, three frames
        // in a row post, until the mark is 86.
        time_change_at -= 1.0;
    }
}

// Posts at once, then sets the mark from the new time: 40.3 left plus 15 gives 55.3, next post at
// 54.3. With the old mark the clock would stay silent for about 15 seconds.
void time_controller::add_time(float time_to_add) {
    end_time += time_to_add;
    total_time = static_cast<float>(end_time - engine().time().game_time);
    engine().bus().post(RaceTimeLeft{total_time});
    time_change_at = total_time - 1.0;
}

const HandlerTable& level_complete_check::handler_table() {
    static const HandlerTable table("level_complete_check");
    return table;
}

void level_complete_check::on_activate() {
    check();
}

// This can only hide: with the default 5, five unlocked levels hide the node and six leave it as
// it is.
void level_complete_check::check() {
    if (after_which_level_enable_it >= engine().prefs().get_int(keys::levels_unlocked))
        node().set_active(false);
}

const HandlerTable& infinite_object::handler_table() {
    static const HandlerTable table("infinite_object");
    return table;
}

void infinite_object::on_create() {
    if (run_state().infinite_object.objCreated) {
        destroy(&node());
        return;
    }
    // The flag sits in the run state, not in the node, so a copy created later finds it set and
    // destroys its whole node.
    run_state().infinite_object.objCreated = true;
    engine().keep_across_scenes(&node());
}

const HandlerTable& GeneralEndOfRaceCS::handler_table() {
    static const HandlerTable table("GeneralEndOfRaceCS",
                                    {handler<&GeneralEndOfRaceCS::RaceFinished>("RaceFinished")});
    return table;
}

}  // namespace vk
