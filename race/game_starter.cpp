#include "race/game_starter.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/services/event_tracker.h"
#include "engine/ui/text.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/car_status.h"
#include "race/level_scripts.h"
#include "race/race_events.h"
#include "race/saved_volumes.h"
#include "state/car_upgrades.h"
#include "state/run_state.h"
#include "state/saturating_add.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

// Gives null both for an empty reference and for a car without the script, so callers need only
// one test.
VehicleController* controller_of(const Ref<SceneNode>& car) {
    return car ? car->get_script<VehicleController>() : nullptr;
}

}  // namespace

const HandlerTable& game_starter::handler_table() {
    // Messages find their method by these strings. Level_Start_Countdown sends "start_Engine" as
    // text, so a renamed entry has to change at the sender too; the compiler will not notice a
    // mismatch.
    static const HandlerTable table(
        "game_starter",
        {handler<&game_starter::Instantiate_Cars>("Instantiate_Cars"),
         handler<&game_starter::setcarControls>("setcarControls"),
         handler<&game_starter::start_the_game>("start_the_game"),
         handler<&game_starter::start_Engine>("start_Engine"),
         handler<&game_starter::Handbreak>("Handbreak"),
         handler<&game_starter::Reset_Player_Car>("Reset_Player_Car"),
         handler<&game_starter::revive_OnCheckPoint>("revive_OnCheckPoint"),
         handler<&game_starter::send_fade_out_call>("send_fade_out_call"),
         handler<&game_starter::show_adwithout_custom_inst>("show_adwithout_custom_inst")});
    return table;
}

void game_starter::on_create() {
    run_state().is_Race_Begin = false;
    level_no = run_state().level_no == 0 ? 1 : run_state().level_no;
    if (level_no_text)
        if (auto* text = level_no_text->get_script<Text>()) text->text = std::to_string(level_no);

    const int last = last_level_index();
    if (level_no > last && last >= 1) {
        // Past the last level (the next button on the last one) a random level is played. A run
        // that has restarted a level before gets the same, rather than a race with no level and
        // no car.
        level_no = engine().random().range(1, last + 1);
        run_state().level_no = level_no;
    }
    if (level_no >= 1 && level_no <= last && !levels[level_no]) {
        // A level whose file was refused: the nearest playable one below it, else above.
        const int asked = level_no;
        for (int step = 1; step <= last && !levels[level_no]; ++step) {
            if (asked - step >= 1 && levels[asked - step])
                level_no = asked - step;
            else if (asked + step <= last && levels[asked + step])
                level_no = asked + step;
        }
        Log::error("game_starter: level " + std::to_string(asked) + " cannot be played; level " +
                   std::to_string(level_no) + " instead");
        // The race's record (its pay, stars, best time and unlock) is the level played.
        run_state().level_no = level_no;
    }

    PrefStore& prefs = engine().prefs();
    follow_saved_volumes(prefs);
    if (!prefs.has(keys::weapon_sel_1)) prefs.set_int(keys::weapon_sel_1, 1);
    playerCarNum = prefs.get_int(keys::weapon_sel_1);
    if (playerCarNum <= 0) {
        prefs.set_int(keys::weapon_sel_1, 1);
        playerCarNum = 1;
    }
    // A stored car number the garage no longer has (or whose file was refused) drives the
    // lowest-numbered car there is; the key is left as it is. With no car at all nothing spawns
    // and the race never starts.
    if (playerCarNum >= static_cast<int>(players.size()) || !players[playerCarNum]) {
        const int asked = playerCarNum;
        playerCarNum = 0;
        for (int car = 1; car < static_cast<int>(players.size()) && !playerCarNum; ++car)
            if (players[car]) playerCarNum = car;
        if (playerCarNum)
            Log::error("game_starter: car " + std::to_string(asked) + " cannot be driven; car " +
                       std::to_string(playerCarNum) + " instead");
        else
            Log::error("game_starter: no playable car; the race cannot start");
    }

    if (level_no >= 1 && level_no <= last && levels[level_no]) {
        level = spawn(levels[level_no], glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        auto* level_script = level ? level->get_script<Vehicle_LevelScript>() : nullptr;
        env_Number = level_script ? level_script->env_Num : 0;
        Log::write("Env num is " + std::to_string(env_Number));

        for (size_t i = 1; i < environments.size(); ++i)
            if (environments[i]) environments[i]->set_active(false);
        if (env_Number >= 0 && env_Number < static_cast<int>(environments.size()) &&
            environments[env_Number])
            environments[env_Number]->set_active(true);

        if (SceneNode* spawned_level = find_with_tag("Car_Level"))
            Level_Script = spawned_level->get_script<Vehicle_LevelScript>();
        Instantiate_Cars();
    }

    for (SceneNode* checkpoint : find_all_with_tag("checkPoint")) {
        checkpoints.emplace_back(checkpoint);
        if (checkPointPrefab)
            spawn(checkPointPrefab, checkpoint->position(), checkpoint->rotation(), checkpoint);
    }

    car_control_type = prefs.get_int(keys::control_type);
    setcarControls(car_control_type);

    is_game_started = true;
}

// Places the race's first car. It does nothing without a start point or a valid car number, which
// leaves Player_Car empty and makes start_the_game refuse to begin.
void game_starter::Instantiate_Cars() {
    if (!Level_Script || !Level_Script->player_start_pos) {
        Log::error("game_starter: the level has no start point; no car");
        return;
    }
    if (playerCarNum < 1 || playerCarNum >= static_cast<int>(players.size()) ||
        !players[playerCarNum])
        return;
    // The start point serves as the first checkpoint, so a revive before any other has been
    // recorded returns the car here.
    recentCheckPoint = Level_Script->player_start_pos;
    spawn_player_at(*recentCheckPoint);
    if (VehicleController* car = controller_of(Player_Car)) {
        // The engine runs while the handbrake holds the car; start_Engine only has to let go of
        // the brake.
        car->switch_engine(true);
        car->handbrake_input = 1.0f;
    }
    record_wheel_rest_positions();
}

// The recording runs on the car's own script, so it ends with the car: a car lost within its two
// seconds takes its recording with it.
void game_starter::record_wheel_rest_positions() {
    if (auto* status = Player_Car ? Player_Car->get_script<CarStatus>() : nullptr)
        status->start_routine(status->TakePos());
}

// Shared by the first start, the revive and the return from a cutscene. It indexes players without
// a check, so the caller must have verified playerCarNum. Player_Car is simply pointed at the new
// car; resume_after_cutscene destroys the old one itself beforehand.
void game_starter::spawn_player_at(const SceneNode& point) {
    Player_Car = spawn(players[playerCarNum], point.position(), point.rotation());
    player_Spawned = static_cast<bool>(Player_Car);
    // The levels bought in the garage, on a fresh car each time (a revive too).
    if (VehicleController* car = controller_of(Player_Car))
        car->handling =
            upgraded_handling(car->handling, saved_upgrade_levels(engine().prefs(), playerCarNum));
    // The canvas keeps a target of its own, so each new car has to be handed to it, or the
    // controls would stay with the previous one.
    if (tarvoCanvas) tarvoCanvas->target = controller_of(Player_Car);
    // A level without computer cars gives the gun nothing to aim at: its zone need not look.
    if (Player_Car && Level_Script && Level_Script->Level_Ai_Cars.empty())
        if (SceneNode* zone = Player_Car->find("aim_zone")) zone->set_active(false);
}

void game_starter::setcarControls(int index) {
    if (SceneNode* canvas = find_with_tag("Tarvo_Canvas"))
        if (auto* controls = canvas->get_script<ControlCanvas>())
            controls->choose_control_mode(index);
}

void game_starter::before_first_frame() {
    if (SceneNode* host = find_with_tag("ads_obj")) ads_obj = host;
    run_state().level_start_count += 1;
    if (run_state().level_start_count % 2 == 0 && ads_obj)
        send_message(ads_obj.get(), "check_more_inst_images");
    if (level_no < 2) return;
    engine().bus().post(
        InterstitialWanted{static_cast<int>(INTERSTITIALTYPE::LevelStartInterstitial), false});
    if (level_no >= 6)
        node().scene().render_settings.ambient_light =
            Color(AnbienrColor.r / 255.0f, AnbienrColor.g / 255.0f, AnbienrColor.b / 255.0f,
                  AnbienrColor.a / 255.0f);
}

void game_starter::every_frame() {
    if (Player_Car && player_Spawned && !run_state().is_Race_Begin)
        if (VehicleController* car = controller_of(Player_Car)) car->handbrake_input = 1.0f;
}

void game_starter::wave_flag() {
    if (!racing_Flag) return;
    if (auto* animator = racing_Flag->get_script<Animator>()) animator->set_trigger("wave");
}

void game_starter::start_the_game() {
    // No car to race with (no car file loaded, or the level gave it no start): a countdown would
    // only lead to a race nobody can finish.
    if (!Player_Car) return;
    // Stands before the once_called test: a repeated call waves the flag again but starts no
    // second countdown.
    wave_flag();
    if (once_called) return;
    once_called = true;
    engine().set_time_scale(1.0f);
    if (start_panel) start_panel->set_active(false);
    start_routine(countdown());
}

TimedRoutine game_starter::countdown() {
    // Measured in real time, so the flag's 1.8 seconds do not depend on the game's time scale.
    co_await wait_real_seconds(kFlagSeconds);
    if (racing_Flag) racing_Flag->set_active(false);
    if (level_start_countdown_text) level_start_countdown_text->set_active(true);
    // Without a parent the dummies no longer move along with the node that carried them.
    if (auto* status = Player_Car ? Player_Car->get_script<CarStatus>() : nullptr)
        for (const Ref<SceneNode>& dummy : status->dummyCars)
            if (dummy) dummy->set_parent(nullptr, true);
    // The hold on the handbrake ends here; messages and routines still reach this script.
    set_enabled(false);
}

void game_starter::start_Engine() {
    engine().bus().post(RaceStarted{});
    run_state().is_Race_Begin = true;
    if (VehicleController* car = controller_of(Player_Car)) car->handbrake_input = 0.0f;
}

void game_starter::Handbreak() {
    if (VehicleController* car = controller_of(Player_Car)) car->handbrake_input = 1.0f;
}

void game_starter::Reset_Player_Car() {
    if (isBoosterStart || reset_locked) return;
    VehicleController* car = controller_of(Player_Car);
    if (!car) return;
    glm::vec3 heading = Player_Car->forward();
    if (Level_Script && Level_Script->player_start_pos)
        heading = Level_Script->player_start_pos->forward();
    car->reset_upright(heading);
    reset_locked = true;
    engine().bus().post(CarResetLock{true});
    start_routine(ResetBtnActive());
}

TimedRoutine game_starter::ResetBtnActive() {
    co_await wait_seconds(kResetLockSeconds);
    reset_locked = false;
    engine().bus().post(CarResetLock{false});
}

void game_starter::revive_OnCheckPoint() {
    if (ads_obj) {
        const int revives = engine().prefs().get_int(keys::level_revive);
        const std::string& account = run_state().account_name_is;
        if (EventTracker* events = engine().services().events)
            events->send_event(account + "_Level_Revive", {{"revive_", add_saturated(revives, 1)}});
    }
    if (racing_Flag) racing_Flag->set_active(true);
    wave_flag();
    once_called = false;
    start_routine(DisableFlag());
    if (!recentCheckPoint || playerCarNum < 1 || playerCarNum >= static_cast<int>(players.size()))
        return;
    spawn_player_at(*recentCheckPoint);
    // The revived car learns its wheels' rest positions as the first one did, so a booster it
    // rides later puts its wheels back where they belong, not at the car's middle.
    record_wheel_rest_positions();
    start_Engine();
    if (VehicleController* car = controller_of(Player_Car)) car->switch_engine(true);
    if (tarvoCanvas) tarvoCanvas->node().set_active(false);
}

// The old car is destroyed before `point` is read, so `point` must not be a node of that car.
void game_starter::resume_after_cutscene(const SceneNode& point, float speed) {
    if (playerCarNum < 1 || playerCarNum >= static_cast<int>(players.size())) return;
    if (Player_Car) destroy(Player_Car.get());  // the car the cutscene switched off
    spawn_player_at(point);
    record_wheel_rest_positions();
    start_Engine();
    if (VehicleController* car = controller_of(Player_Car)) {
        car->switch_engine(true);
        // Given after the brake is released, so the car enters the track already rolling along its
        // own forward direction.
        if (auto* body = car->node().get_script<RigidBody>())
            body->set_velocity(car->node().forward() * speed);
    }
}

// After a revive the controls return at one second and the flag goes at two.
TimedRoutine game_starter::DisableFlag() {
    co_await wait_seconds(1.0);
    if (tarvoCanvas) tarvoCanvas->node().set_active(true);
    co_await wait_seconds(1.0);
    if (racing_Flag) racing_Flag->set_active(false);
}

// --- the countdown display ---

const HandlerTable& Level_Start_Countdown::handler_table() {
    // The animation's events name these entries, so the strings must match the ones stored in it.
    static const HandlerTable table("Level_Start_Countdown",
                                    {handler<&Level_Start_Countdown::PlaySFX>("PlaySFX"),
                                     handler<&Level_Start_Countdown::Start_Race>("Start_Race"),
                                     handler<&Level_Start_Countdown::destroy_>("destroy_")});
    return table;
}

void Level_Start_Countdown::on_create() {
    audio_player = node().get_script<AudioSource>();
}

void Level_Start_Countdown::play(const AudioClipPtr& clip) {
    if (audio_player && clip) audio_player->play_one_shot(clip);
}

// Marks 3, 2 and 1 are the count, 4 is the go and 5 ends the camera shot that mark 3 began. Other
// numbers do nothing.
void Level_Start_Countdown::PlaySFX(int num) {
    // Looked up at each mark, since the car is spawned at run time and may be replaced.
    player_obj = find_with_tag("car");
    CarStatus* status = player_obj ? player_obj->get_script<CarStatus>() : nullptr;
    switch (num) {
        case 3:
            if (status) status->Enable_Animation_Camera(3);
            play(three);
            break;
        case 2:
            play(two);
            break;
        case 1:
            play(one);
            break;
        case 4:
            play(go_go);
            break;
        case 5:
            if (status) status->off_Animation_Cam();
            break;
        default:
            break;
    }
}

// The moment the race begins: the message runs game_starter::start_Engine, and without a starter
// the car stays on its brake.
void Level_Start_Countdown::Start_Race() {
    if (starter) send_message(starter.get(), "start_Engine");
}

// Removes the parent and this display with it, so it has to be the animation's last call.
void Level_Start_Countdown::destroy_() {
    if (SceneNode* parent = node().parent()) destroy(parent);
}

}  // namespace vk
