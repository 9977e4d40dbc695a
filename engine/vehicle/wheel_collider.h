// WheelCollider: one wheel of a car, on a child node of the car at the wheel's rest position. The
// car's VehicleController drives it: it reads the spring settings from here every physics step
// and writes back how compressed the wheel is and whether it touches the ground. The wheel model
// node follows it (spin, steer, suspension travel).
#pragma once

#include "engine/ref.h"
#include "engine/script.h"
#include "engine/vehicle/car_handling.h"

namespace vk {

class WheelCollider : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float compression() const { return compression_; }  // 0 unloaded .. 1 fully compressed
    // Puts the wheel at this compression and makes it the spring's new rest point: the boosters
    // put the wheels back where they recorded them.
    void set_compression(float compression);
    bool is_grounded() const { return grounded_; }
    // 0 while the tyre grips .. 1 when it slides or spins freely on the ground; 0 in the air.
    float slip() const { return slip_; }

    float suspension_strength = 40;  // spring per kilogram of car
    float damper = 2.3f;             // damping while compressing (relaxing uses the car's own)
    float target_position = 0;       // rest point, 0..1 of the travel (0: fully out at rest)
    Ref<SceneNode> model;            // the wheel model node that follows the wheel

    WheelSettings settings;  // where the wheel sits and how big it is

    // --- written by the VehicleController ---
    float steer_degrees() const { return steer_degrees_; }
    float spin_degrees() const { return spin_degrees_; }
    // Suspension length now, metres from the mount to the wheel centre.
    float suspension_length() const { return settings.suspension_rest * (1.0f - compression_); }
    void set_contact(bool grounded, float compression);
    void set_slip(float slip);
    void set_steer_degrees(float degrees) { steer_degrees_ = degrees; }
    void add_spin(float degrees);
    // Moves the model to match the wheel: suspension travel, steer, then spin.
    void update_model() const;

private:
    float compression_ = 0;
    bool grounded_ = false;
    float slip_ = 0;
    float steer_degrees_ = 0;
    float spin_degrees_ = 0;
};

}  // namespace vk
