// The car's ramp sensors. checkRamp rides under the car: on a ramp surface it takes gravity away
// while the car is fast, it knows whether the car touches the ground, and the "time" zones change
// the game's speed. CheckRampDist rides on a side of the car and holds a steering button while the
// car is inside a ramp-edge zone, so a ramp's edge steers the car back onto it.
#pragma once

#include "engine/script.h"

namespace vk {

class game_starter;

class checkRamp : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kBoostKeepSpeed = 50;  // km/h: below it a car on a ramp falls again
    static constexpr float kFastZoneScale = 1.8f;

    bool do_Boost = false;    // on a ramp surface, gravity off
    bool onRamp = false;      // inside a "ramp" zone
    bool _isOnGround = true;  // touching a "Ground" piece
    bool isPlayer = false;    // the zone rules apply to the player's car only

    void on_trigger_enter(SceneNode& other) override;
    void on_trigger_stay(SceneNode& other) override;
    void on_trigger_exit(SceneNode& other) override;
    void every_frame() override;

private:
    void set_car_gravity(bool on);
};

class CheckRampDist : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    bool isRight = false;  // which steering button it holds
    Ref<game_starter> gameStarter;
    int counter = 0;  // not read

    void before_first_frame() override;
    void on_trigger_enter(SceneNode& other) override;
    void on_trigger_exit(SceneNode& other) override;
    void ActiveInActiveControls(bool pressing, float input);
};

// The root of the car a part belongs to.
SceneNode& car_root_of(SceneNode& part);

}  // namespace vk
