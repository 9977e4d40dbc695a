// game_starter: the race's setup, on the node tagged "gamestarter". When the scene opens it turns
// the chosen level, car and control mode into a race: the level, its environment and look, the car
// at the start on its handbrake, checkpoint markers. Then the flag, the three-two-one countdown and
// "start_Engine" free the car. It also answers the reset button and the revive.
#pragma once

#include <glm/gtc/type_precision.hpp>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/color.h"
#include "engine/script.h"
#include "engine/template.h"

namespace vk {

class ControlCanvas;
class Vehicle_LevelScript;

class game_starter : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kFlagSeconds = 1.8f;  // real time the flag waves before the count
    static constexpr float kResetLockSeconds = 5.0f;

    glm::u8vec4 AnbienrColor{255, 255, 255, 255};  // ambient light from level 6 on
    Ref<SceneNode> banner_script;                  // not read
    Ref<SceneNode> recentCheckPoint;               // where a revive puts the car
    std::vector<Ref<SceneNode>> checkpoints;
    Template checkPointPrefab;
    std::vector<Ref<SceneNode>> banners;  // not read
    Ref<SceneNode> racing_Flag;
    std::vector<Template> players;             // by car number; entry 0 unused
    std::vector<Ref<SceneNode>> environments;  // by environment number; entry 0 never touched
    std::vector<Template> levels;              // by level number; entry 0 unused
    Ref<SceneNode> level_start_countdown_text;
    Ref<SceneNode> start_panel;
    bool is_game_started = false;  // not read
    bool once_called = false;      // the start sequence has begun
    int level_no = 0;
    int playerCarNum = 0;
    int env_Number = 0;
    int AI_Cars_Number = 0;  // not read
    int car_control_type = 0;
    std::vector<Ref<SceneNode>> AI_Car_Objs;  // not read
    Ref<SceneNode> Player_Car;
    Ref<SceneNode> AI_car;  // not read
    Ref<SceneNode> level;
    Ref<SceneNode> environment;  // not read
    Ref<SceneNode> ads_obj;
    bool player_Spawned = false;
    Ref<SceneNode> level_no_text;
    bool isBoosterStart = false;  // a ramp booster carries the car; the reset waits
    bool reset_locked = false;    // a reset was just done; the next waits kResetLockSeconds
    Ref<Vehicle_LevelScript> Level_Script;
    Ref<ControlCanvas> tarvoCanvas;

    void on_create() override;
    void before_first_frame() override;
    void every_frame() override;

    void Instantiate_Cars();
    void setcarControls(int index);
    void start_the_game();
    void start_Engine();
    void Handbreak();
    void Reset_Player_Car();
    void revive_OnCheckPoint();
    // After a cutscene: a fresh car at `point`, moving forward at `speed` m/s, the race going on.
    void resume_after_cutscene(const SceneNode& point, float speed);
    void send_fade_out_call() {}
    void show_adwithout_custom_inst() {}

    int last_level_index() const { return static_cast<int>(levels.size()) - 1; }

private:
    TimedRoutine countdown();
    TimedRoutine ResetBtnActive();
    TimedRoutine DisableFlag();
    void spawn_player_at(const SceneNode& point);
    void record_wheel_rest_positions();
    void wave_flag();
};

// On the countdown display: its animation calls PlaySFX at the marks, then Start_Race and destroy_.
class Level_Start_Countdown : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> starter;
    Ref<AudioSource> audio_player;  // found on the own node when it starts
    AudioClipPtr three, two, one, go_go;
    Ref<SceneNode> player_obj;

    void on_create() override;
    void PlaySFX(int num);
    void Start_Race();
    void destroy_();

private:
    void play(const AudioClipPtr& clip);
};

}  // namespace vk
