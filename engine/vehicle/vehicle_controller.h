// VehicleController: drives a car on the physics world's raycast vehicle. It sits on the car root
// next to the RigidBody; each physics step it turns the inputs (gas, brake, steer, handbrake) into
// wheel forces, keeps the car planted (downforce, anti-roll), and after the step the wheels report
// their contact and compression. Crashes dent the body; reset_upright puts the car back on its
// wheels and repairs it.
//
// The Bullet side (the raycast vehicle, its ground rays) lives in vehicle_controller.cpp and
// drivable_raycaster.*; nothing here names a Bullet type.
#pragma once

#include <array>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/ref.h"
#include "engine/script.h"
#include "engine/vehicle/car_handling.h"
#include "engine/vehicle/wheel_collider.h"

namespace vk {

class RigidBody;
struct VehicleState;

// The four corners of the body a crash can dent.
enum class DamageZone { FrontLeft, FrontRight, RearLeft, RearRight };
inline constexpr int kDamageZones = 4;

class VehicleController : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }
    VehicleController();
    ~VehicleController() override;

    CarHandling handling;

    // --- engine ---
    void switch_engine(bool on);  // on: drives after handling.engine_start_delay; off: at once
    void kill_engine();           // off at once
    bool engine_running() const;  // switched on and done starting

    // --- inputs ---
    float handbrake_input = 0;  // 0..1, rear wheels
    float gas_input = 0;        // -1..1: positive drives forward, negative brakes then reverses
    float steer_input = 0;      // -1 left .. 1 right
    // The steer comes from keys or buttons held on or off (the wheels wind on with it), not from
    // a stick, a tilt or the autopilot (the wheels go where it says).
    bool steer_from_keys = false;

    float speed() const;          // km/h (with the permanent_gas rule below)
    float forward_speed() const;  // m/s along the car's nose, negative when reversing
    float steer_angle = 35;       // maximum steering angle in degrees (scripts set it, e.g. 40)
    // Holds gas at full; speed() reports speed_boost while speed_before_boost < speed_boost, else
    // speed_before_boost + 5.
    bool permanent_gas = false;
    float speed_before_boost = 0;
    float speed_boost = 150;

    // --- resets and damage ---
    bool is_resetting = false;  // set by reset_upright; the landing clears it
    // Zero pitch and roll, heading of the direction (kept when it has no horizontal part), lifted
    // 3 units where it is, velocities zeroed; repairs the dents.
    void reset_upright(glm::vec3 heading_direction);
    bool use_damage = true;  // crashes above kDentSpeed deform the body (repaired by reset)
    static constexpr float kDentSpeed = 8.0f;  // m/s of closing speed before a hit leaves a dent
    float damage(DamageZone zone) const;       // 0 untouched .. 1 crushed
    void repair();
    Ref<SceneNode> body_model;  // the body's model node, deformed by the dents

    // --- wheels ---
    WheelCollider* wheel(int index) const;  // 0 FL, 1 FR, 2 RL, 3 RR
    bool any_wheel_grounded() const;
    bool all_wheels_grounded() const;
    // Wires a wheel (build_car does this for the four it makes).
    void set_wheel(int index, WheelCollider* wheel);
    // A raycast vehicle is in the physics world for this car now.
    bool has_vehicle() const;

    // --- hooks ---
    void on_activate() override;
    void on_deactivate() override;
    void on_destroy() override;
    void every_physics_step() override;
    void every_frame() override;
    void on_collision_enter(const Collision& collision) override;

private:
    friend struct VehicleState;
    void make_vehicle();
    void drop_vehicle();
    void apply_inputs(float seconds);
    void keep_planted();
    void steady_yaw();
    void after_bullet_substep(float seconds);
    void apply_damage_look();

    std::unique_ptr<VehicleState> state_;
    std::array<Ref<WheelCollider>, 4> wheels_;
    std::array<float, kDamageZones> damage_{};
    bool engine_on_ = false;
    float start_timer_ = 0;     // seconds of starting left
    float steer_degrees_ = 0;   // the front wheels' angle now, easing towards the input
    float planted_for_ = 0.0f;  // seconds on all four wheels
    float wheelbase_ = 2.6f;    // metres from the rear axle to the steered one
    float wheelbase() const;
    bool model_rest_known_ = false;
    glm::vec3 model_rest_position_{0.0f};
    glm::vec3 model_rest_scale_{1.0f};
};

// Builds a drivable car under `root` (RigidBody, box Collider for the body, four wheel nodes with
// WheelCollider and simple wheel model children, VehicleController). Tests and content use it.
// Unusable handling values are replaced by defaults, with a warning in the log.
void build_car(SceneNode& root, const CarHandling& handling);

}  // namespace vk
