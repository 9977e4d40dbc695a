// Computer cars. Custom_AI_Car is the simple mover: it slides its car from point to point of a
// closed list, turning it towards the next one, and holds the car's gas so its engine sounds as
// under full throttle. AI_Car_Driver is what a level's racing computer car uses instead: the
// autopilot's driving round a loop, through the car's own inputs, so the car is a real car on its
// wheels, one that can be hit, pushed and wrecked.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/script.h"

namespace vk {

class Autopilot;
class VehicleController;

class Custom_AI_Car : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> points;  // visited in order, the first again after the last
    int index = 0;                       // the point being driven to
    float speed = 5;                     // units a second, and the turning rate
    bool can_run = false;                // the mover works only while this is true

    void every_frame() override;
    TimedRoutine GoToNextPoint();
    int laps() const { return laps_; }  // times it came back round to its first point

private:
    int laps_ = 0;
    Ref<VehicleController> car_;  // whose gas it holds and whose wheels it rolls
    bool car_looked_up_ = false;
};

// Drives a computer car round `loop` from the race's start; it waits through the countdown with
// the engine off, as the player's car does.
class AI_Car_Driver : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<glm::vec3> loop;
    float target_speed_kmh = 45;
    bool wait_for_race_start = true;  // false: drives from its first frame (tests, the bench)

    void every_frame() override;
    bool driving() const { return started_; }
    int laps() const;

private:
    void start();

    Ref<Autopilot> autopilot_;
    bool started_ = false;
};

// The burst a wrecked computer car leaves: gone again after `seconds`.
class AI_Car_Explosion : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float seconds = 1.2f;

    void before_first_frame() override;

private:
    TimedRoutine burn_out();
};

// AI_Cars_Container: the level's computer cars; no behaviour of its own.
class AI_Cars_Container : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> AI_Cars;
};

}  // namespace vk
