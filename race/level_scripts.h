// The small scripts a level or an environment template carries: where the car starts and the
// finish stands, the environment's look, fireworks, guide arrows and the start-point holders.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/script.h"
#include "engine/template.h"

namespace vk {

// On the root of every level template; the spawned level carries the tag "Car_Level".
class Vehicle_LevelScript : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> player_start_pos;    // where the player's car starts, position and rotation
    int env_Num = 1;                    // the environment this level is played in
    int ai_CarNum = 0;                  // not read
    Ref<SceneNode> Level_Win_Position;  // where the finish marker goes
    Ref<SceneNode> ai_Car_spawnPos;     // not read
    std::vector<Ref<SceneNode>> Level_Ai_Cars;
    float par_three_stars = 0;  // seconds: a win inside earns three stars (0: any win does)
    float par_two_stars = 0;
};

// One environment's fog: the race sets it when that environment is switched on.
struct EnvironmentFog {
    FogMode mode = FogMode::Linear;
    float start = -7.0f;
    float end = 129.0f;
    float density = 0.01f;
    Color colour{1.0f};
};

// On an environment: fog, sky and ambient light by environment number (entry 0 unused).
class env_start_meta : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr int kLookCount = 5;  // numbers 1..4 have their own look
    std::array<std::shared_ptr<Material>, kLookCount> skyboxes{};
    std::array<Color, kLookCount> ambient_color{};
    std::array<EnvironmentFog, kLookCount> fogs{};
    int env_Number = 0;
    float fog_intial_value = 0.002f;  // not read
    float fog_final_value = 0.003f;   // not read
    bool is_fog = true;               // not read

    void before_first_frame() override;
    // The look of environment `number` applied to the active scene's render settings.
    void apply(int number);
};

// On an environment: puts the finish marker where the level wants it.
class Vehicle_ENV_Script : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Template End_Point;
    Ref<Vehicle_LevelScript> Level_Script;

    void before_first_frame() override;
};

class Level_Start_Position : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> levelStartPosition;  // not read
    Ref<SceneNode> Fireworks;

    void start_Fireworks();
};

// The fireworks of the environment in play (the node tagged "env"), when it has them.
void start_env_fireworks();

// Hides a guide arrow in the two levels where it points the wrong way.
class EnableArrows : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> Arrows;

    void before_first_frame() override;
};

// A list of boxes the ramp side sensor shows; no behaviour of its own.
class EnableBoxes : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> boxes;
};

// A start-point holder: moves the node tagged "Player" (and a flying one) to its points.
class array_start_pos : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> player_start_pos;
    Ref<SceneNode> player_fly_start_pos;
    bool isFlyLevel = true;

    void on_create() override;
    void before_first_frame() override;

private:
    void move_player();
};

class dest_positions : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> dest_pos;
    std::vector<bool> pos_free_lock_fired;

    void before_first_frame() override { pos_free_lock_fired.assign(dest_pos.size(), false); }
};

// Moves `node` to the position and rotation of `point`.
void move_to(SceneNode& node, const SceneNode& point);

}  // namespace vk
