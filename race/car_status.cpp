/*
 * Holds one car's race state, with Is_AiCar deciding which half applies. The player's car scores
 * its flights each frame and reacts to trigger zones, while a computer car takes damage until it
 * is wrecked and replaced by its debris. Flight scores, earned XP and leaving the race go out as
 * events on the engine's bus, each carrying the car's node, and a win goes through the game
 * manager after a short slow-motion delay. HitText is the separate label that shows a car's health
 * and removes itself after a while.
 */
#include "race/car_status.h"

#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/random.h"
#include "engine/ui/text.h"
#include "race/air_stunt.h"
#include "race/game_manager.h"
#include "race/game_starter.h"
#include "race/level_scripts.h"
#include "race/race_events.h"
#include "race/ramp_sensors.h"
#include "state/run_state.h"

namespace vk {

const HandlerTable& CarStatus::handler_table() {
    static const HandlerTable table(
        "CarStatus", {handler<&CarStatus::End_Game>("End_Game"),
                      handler<&CarStatus::End_Game_Fail>("End_Game_Fail"),
                      handler<&CarStatus::Enable_Animation_Camera>("Enable_Animation_Camera"),
                      handler<&CarStatus::off_Animation_Cam>("off_Animation_Cam"),
                      handler<&CarStatus::DestroyLights>("DestroyLights"),
                      handler<&CarStatus::make_damage>("make_damage"),
                      handler<&CarStatus::ShowHitText>("ShowHitText")});
    return table;
}

void CarStatus::on_create() {
    // Cars never collide with wrecks; every car says so again, which does no harm.
    PhysicsLayers::ignore_layer_collision(layers::Car, layers::Wreck, true);
    // These lookups may find nothing, so later code checks game_manager and game_Starter before
    // using them.
    if (SceneNode* level = find_with_tag("Car_Level"))
        Level_Script = level->get_script<Vehicle_LevelScript>();
    if (SceneNode* gui = find_with_tag("ingamegui")) game_manager = gui->get_script<GameManager>();
    if (SceneNode* starter = find_with_tag("gamestarter"))
        game_Starter = starter->get_script<game_starter>();
}

void CarStatus::before_first_frame() {
    MyPlayer = node().get_script<VehicleController>();
    if (!Is_AiCar) start_routine(enable_colliders_later());
}

TimedRoutine CarStatus::enable_colliders_later() {
    co_await wait_seconds(3.0);
    if (colliders) colliders->set_active(true);
}

TimedRoutine CarStatus::TakePos() {
    co_await wait_seconds(2.0);
    auto* car = node().get_script<VehicleController>();
    if (!car) co_return;
    // The two arrays pair wheel index i with its named fields in the order FL, FR, RL, RR. A
    // missing wheel is skipped and leaves its fields as they were.
    glm::vec3* tyre_pos[4] = {&FLTyrePos, &FRTyrePos, &RLTyrePos, &RRTyrePos};
    float* compression[4] = {&FLCompValue, &FRCompValue, &RLCompValue, &RRCompValue};
    for (int i = 0; i < 4; ++i) {
        WheelCollider* wheel = car->wheel(i);
        if (!wheel) continue;
        if (wheel->model && wheel->model->parent())
            *tyre_pos[i] = wheel->model->parent()->local_position();
        *compression[i] = wheel->compression();
    }
}

void CarStatus::every_frame() {
    if (!Is_AiCar) air_time_check();
}

// Flying level and fast starts an air-time score; it climbs while the flight lasts; a long flight
// pays a bonus on landing; touching the ground ends it. The car keeps its own score and tells the
// bus, so any car may fly and only the player's shows on the HUD.
void CarStatus::air_time_check() {
    auto* sensor = checkRampCollider ? checkRampCollider->get_script<checkRamp>() : nullptr;
    VehicleController* car = MyPlayer.get();
    if (!sensor || !car) return;
    EventBus& bus = engine().bus();
    const bool hit = ground_probe(engine(), node(), 1.0f);

    // Has to run before end_air_time, which zeroes the points. Since the points are cleared in the
    // same frame, a landing pays this bonus once.
    if (sensor->_isOnGround && airTimePoints >= kLandingBonusPoints) {
        _timer = 0;
        bus.post(XpEarned{&node()});
    }
    if (hit) {
        // The check flag makes this block run once per landing; it is cleared again only when the
        // car is next found flying.
        if (!check && sensor->_isOnGround) {
            // Only a flight that opened the air-time panel lands with a thump.
            if (_once)
                if (SceneNode* sound = find_with_tag("interactive_sound"))
                    send_message(sound, "play_landing");
            car->is_resetting = false;
            _timer = 0;
            _once = false;
            check = true;
            end_air_time();
            if (auto* body = node().get_script<RigidBody>()) body->set_constraints({}, {});
        }
    } else {
        const glm::vec3 angles = node().euler_angles();
        auto flying = [&] {
            return !sensor->_isOnGround && car->speed() > kAirTimeSpeed &&
                   angles.x < kAirTimeTilt && angles.z < kAirTimeTilt;
        };
        if (flying()) {
            check = false;
            if (!_once && run_state().is_Race_Begin && !sensor->onRamp && flying()) {
                // A car being reset opens no score. The flag is cleared by the landing block
                // above, so a later flight counts again.
                if (car->is_resetting) return;
                _timer = 0;
                // The flight opens with a random starting score, and _once keeps it from being
                // drawn again until the car has landed.
                airTimePoints = engine().random().range(100, 250);
                air_time_open_ = true;
                bus.post(AirTimeStarted{&node(), airTimePoints});
                _once = true;
            }
            if (run_state().is_Race_Begin && !sensor->onRamp && flying()) {
                // The flight's own seconds; what is left over counts towards the next bonus, so a
                // slow frame rate pays as often as a fast one.
                _timer += engine().time().delta;
                bool paid = false;
                // Pays once for each full step that has passed. A slow frame that brings the timer
                // to two and a half steps pays twice and leaves half a step for the next frame.
                for (; _timer >= kAirTimeStep; paid = true) {
                    _timer -= kAirTimeStep;
                    const int added = engine().random().range(90, 170);
                    // Added in 64 bits and then clamped, so a very long flight stops at the int
                    // limit instead of overflowing.
                    const long long sum = static_cast<long long>(airTimePoints) + added;
                    airTimePoints =
                        static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
                    bus.post(AirTimeScored{&node(), airTimePoints, added});
                }
                // One sound per frame, however many steps were paid in it.
                if (paid)
                    if (SceneNode* sound = find_with_tag("interactive_sound"))
                        send_message(sound, "play_update");
            }
            if (auto* body = node().get_script<RigidBody>())
                body->set_constraints({}, {false, true, false});
        }
    }
    if (sensor->_isOnGround) end_air_time();
}

// Safe to call repeatedly, as the landing block and the end of air_time_check may both do in one
// frame. The points are always cleared, but AirTimeEnded is posted only if AirTimeStarted was, so
// listeners see matched pairs.
void CarStatus::end_air_time() {
    airTimePoints = 0;
    if (!air_time_open_) return;
    air_time_open_ = false;
    engine().bus().post(AirTimeEnded{&node()});
}

// Cutscene, win and lose share the _Once latch: the first one entered decides, and later ones are
// ignored. XP and checkpoint zones are not latched and respond on each entry.
void CarStatus::on_trigger_enter(SceneNode& other) {
    if (Is_AiCar) return;
    const std::string& tag = other.tag();
    if (tag == "Cutscene") {
        if (_Once) return;
        // The zone's CutsceneManager plays it; a zone without one just ends the car here.
        send_message(&other, "PlayCutscene");
        _Once = true;
        node().set_active(false);
    } else if (tag == "win") {
        if (_Once) return;
        begin_win();
        _Once = true;
    } else if (tag == "lose") {
        if (_Once) return;
        engine().set_time_scale(1.0f);
        _Once = true;
        engine().bus().post(CarOutOfRace{&node()});
    } else if (tag == "XP") {
        engine().bus().post(XpEarned{&node()});
    } else if (tag == "checkPoint") {
        // Messages go to the zone's direct children, not to the zone itself; the zone node is what
        // gets remembered as the latest checkpoint.
        for (size_t i = 0; i < other.child_count(); ++i)
            send_message(other.child(i), "_checked");
        if (game_Starter) game_Starter->recentCheckPoint = &other;
    }
}

// Shared by the win zone and End_Game. The game status is set at once, while the call that ends
// the game waits in end_delay so the slow motion can be seen.
void CarStatus::begin_win() {
    engine().set_time_scale(0.2f);
    start_env_fireworks();  // at the line, in the slow motion, not a second later
    if (game_manager) game_manager->is_game_status = true;
    start_routine(end_delay());
}

TimedRoutine CarStatus::end_delay() {
    co_await wait_seconds(0.2);
    if (game_manager) game_manager->call_game_end();
}

void CarStatus::End_Game() {
    begin_win();
}

void CarStatus::End_Game_Fail() {
    engine().set_time_scale(1.0f);
    engine().bus().post(CarOutOfRace{&node()});
}

void CarStatus::Enable_Animation_Camera(int cam_Index) {
    if (Is_AiCar) return;
    if (StartingCutscene) StartingCutscene->set_active(true);
}

// Also removes the lights, so turning the camera off is final for them; a second call finds none
// and does nothing more.
void CarStatus::off_Animation_Cam() {
    if (StartingCutscene) StartingCutscene->set_active(false);
    DestroyLights();
}

void CarStatus::DestroyLights() {
    if (lights) destroy(lights.get());
}

void CarStatus::make_damage(float damage) {
    // A wrecked car stays until the frame ends; a second hit then must not wreck it again.
    if (!Is_AiCar || wrecked_) return;
    // Projectiles send fractions; the health is whole, so the hit is rounded to the nearest
    // point (a non-finite amount does nothing).
    if (!std::isfinite(damage)) return;
    // With 100 health, a hit of 33.6 rounds to 34 and leaves 66. A hit of 0.4 rounds to 0 and
    // costs nothing, though the flash below still plays. The subtraction is done in double and
    // clamped to a billion either way, so the cast back to int stays in range.
    const double rounded = std::round(static_cast<double>(damage));
    const double health = static_cast<double>(Ai_CarHealth) - rounded;
    Ai_CarHealth = static_cast<int>(std::clamp(health, -1e9, 1e9));
    if (Hit_Effect) {
        SKR = Hit_Effect->get_script<MeshRenderer>();
        // A renderer without a material is given an empty one, so the flash has something to set
        // its shader and brightness on.
        if (SKR && !SKR->shared_material()) SKR->set_shared_material(std::make_shared<Material>());
        if (Material* look = SKR ? SKR->material() : nullptr) {
            look->set_shader(kHitShader);
            look->set_float("_Brightness", kHitBrightness);
            start_routine(hit_flash_off());
        }
    }
    if (Ai_CarHealth > 0) return;
    // Set before anything is spawned or destroyed, so further hits in this frame return at the top
    // and only one explosion and one wreck appear.
    wrecked_ = true;
    const glm::vec3 at = node().position();
    if (Explosion) spawn(Explosion, at, glm::quat(1, 0, 0, 0));
    if (Destroyed_Car) spawn(Destroyed_Car, at, node().rotation());
    if (SceneNode* sound = find_with_tag("interactive_sound")) send_message(sound, "play_explode");
    destroy(&node());
}

TimedRoutine CarStatus::hit_flash_off() {
    co_await wait_seconds(0.5);
    // The renderer is checked again because half a second has passed since the hit.
    if (SKR)
        if (Material* look = SKR->material()) look->set_float("_Brightness", 0.0f);
}

void CarStatus::ShowHitText() {
    if (!HitText_Prefab) return;
    SceneNode* shown = spawn(HitText_Prefab, node().position() + glm::vec3(50, 0, 0),
                             glm::quat(1, 0, 0, 0), &node());
    if (!shown) return;
    if (auto* text = shown->get_script_in_children<Text>(true))
        text->text = std::to_string(Ai_CarHealth);
}

const HandlerTable& HitText::handler_table() {
    static const HandlerTable table("HitText");
    return table;
}

void HitText::before_first_frame() {
    Random& random = engine().random();
    if (!clips.empty()) {
        if (auto* animator = node().get_script<Animator>())
            animator->play(
                clips[random.range(0, static_cast<int>(std::min<size_t>(clips.size(), 3)))]);
    }
    node().set_local_position(node().local_position() + Offset);
    node().set_rotation(quat_from_euler({0, -90, 0}));
    // Gives a value within the reach on either side of zero, so an intensity of 0.5 shifts the
    // label by -0.5 to 0.5 on that axis. It is added on top of Offset, which keeps labels from
    // successive hits from covering each other exactly.
    auto jitter = [&random](float reach) { return random.range(-reach, reach); };
    node().set_local_position(node().local_position() + glm::vec3(jitter(RandomizeIntensity.x),
                                                                  jitter(RandomizeIntensity.y),
                                                                  jitter(RandomizeIntensity.z)));
    start_routine(destroy_later());
}

TimedRoutine HitText::destroy_later() {
    co_await wait_seconds(DestroyTime);
    destroy(&node());
}

}  // namespace vk
