// CarStatus: on every car. On the player's car it ties the car to the race — the finish, fall,
// bonus, cutscene and checkpoint zones it drives into, the slow-motion finish, the start camera and
// the wheels' rest positions. On a computer car it keeps the health that hits take away, flashes on
// a hit and leaves a wreck and an explosion when the health runs out.
#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/script.h"
#include "engine/template.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {

class GameManager;
class Vehicle_LevelScript;
class game_starter;

class CarStatus : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kHitBrightness = 1.5f;
    static constexpr float kAirTimeSpeed = 50;  // km/h: slower is no flight
    static constexpr float kAirTimeTilt = 30;   // degrees of pitch and of roll, read 0..360
    // Seconds of game time in level flight for each air-time bonus: the same flight pays the same
    // at any frame rate and however long the game has run.
    static constexpr float kAirTimeStep = 0.25f;
    static constexpr int kLandingBonusPoints = 550;  // a landing with this many shows the XP bonus
    static constexpr const char* kHitShader = "Character/Ghost Shader";

    bool Is_AiCar = false;
    int Ai_CarHealth = 100;
    Template Explosion;       // spawned where a computer car dies
    Template Destroyed_Car;   // the wreck that replaces it
    Template HitText_Prefab;  // the floating hit number
    Ref<SceneNode> Hit_Effect;
    Ref<SceneNode> StartingCutscene;  // the start camera, shown during the countdown
    Ref<SceneNode> lights;            // destroyed when the start camera goes off
    Ref<SceneNode> colliders;         // extra colliders, on 3 s after the player's car starts
    Ref<SceneNode> checkRampCollider;
    float _timer = 0;       // seconds of flight towards the next bonus
    bool _once = false;     // an air-time run has been announced
    bool check = false;     // the landing has been handled
    int airTimePoints = 0;  // this flight's air-time score; 0 on the ground
    Ref<MeshRenderer> SKR;
    Ref<GameManager> game_manager;
    Ref<Vehicle_LevelScript> Level_Script;
    Ref<game_starter> game_Starter;
    Ref<VehicleController> MyPlayer;
    std::vector<Ref<SceneNode>> dummyCars;  // decoration carried until the countdown drops it
    glm::vec3 FLTyrePos{0}, FRTyrePos{0}, RLTyrePos{0}, RRTyrePos{0};
    float FLCompValue = 0, FRCompValue = 0, RLCompValue = 0, RRCompValue = 0;
    Ref<SceneNode> rampBox;
    bool _Once = false;  // a finish, fall or cutscene zone has been reached

    void on_create() override;
    void before_first_frame() override;
    void every_frame() override;
    void on_trigger_enter(SceneNode& other) override;

    TimedRoutine TakePos();
    void End_Game();
    void End_Game_Fail();
    void Enable_Animation_Camera(int cam_Index);
    void off_Animation_Cam();
    void DestroyLights();
    void make_damage(float damage);
    void ShowHitText();

private:
    void air_time_check();
    void end_air_time();
    TimedRoutine enable_colliders_later();
    TimedRoutine end_delay();
    TimedRoutine hit_flash_off();
    void begin_win();

    bool air_time_open_ = false;  // AirTimeStarted told, AirTimeEnded not yet
    bool wrecked_ = false;        // a computer car whose health ran out; it takes no more hits
};

// The floating number a hit leaves over a computer car.
class HitText : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float DestroyTime = 1.5f;
    glm::vec3 Offset{0, 500, 0};
    glm::vec3 RandomizeIntensity{5, 0, 5};
    std::vector<std::string> clips;  // animator states, one played at random (at least three)

    void before_first_frame() override;

private:
    TimedRoutine destroy_later();
};

}  // namespace vk
