// RigidBody: makes its node move under physics. Its shape is every non-trigger Collider on its node
// and below it (down to the next RigidBody). Mass 0 or kinematic: moved only by scripts.
#pragma once

#include <glm/vec3.hpp>

#include "engine/script.h"

namespace vk {

class PhysicsWorld;
struct PhysicsObject;

struct AxisLocks {
    bool x = false, y = false, z = false;
};

class RigidBody : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }
    ~RigidBody() override;

    float mass = 1.0f;
    bool use_gravity = true;
    bool is_kinematic = false;
    float linear_damping = 0.0f;
    float angular_damping = 0.05f;
    AxisLocks freeze_position;
    AxisLocks freeze_rotation;
    glm::vec3 center_of_mass{0.0f};  // local offset of the centre of mass
    // Placed at rest: asleep from the start, so it costs nothing until something touches, pushes
    // or moves it. One placed in the air hangs there until then.
    bool start_asleep = false;

    void on_activate() override;
    void on_deactivate() override;

    // Velocities in world space, metres and radians per second.
    glm::vec3 velocity() const;
    void set_velocity(glm::vec3 velocity);
    glm::vec3 angular_velocity() const;
    void set_angular_velocity(glm::vec3 velocity);
    void add_force(glm::vec3 force);  // newtons, at the centre of mass, this step
    void add_impulse(glm::vec3 impulse);
    void add_torque(glm::vec3 torque);
    void set_use_gravity(bool on);
    void set_kinematic(bool kinematic);
    void set_constraints(AxisLocks position, AxisLocks rotation);
    void wake_up();
    // At rest long enough that physics left it alone: it wakes when something hits it or a
    // script moves, pushes or changes it.
    bool is_sleeping() const;

    // The shape must be rebuilt (a collider below it woke or slept, or a field changed).
    void mark_shape_dirty() { shape_dirty_ = true; }
    bool in_world() const { return object_ != nullptr; }
    // Moves an awake body into the world its node belongs in now, keeping its speed.
    void follow_node_scene();

private:
    friend class PhysicsWorld;
    PhysicsObject* object_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    bool shape_dirty_ = true;
    bool put_to_sleep_ = false;  // start_asleep was applied once
    // Velocities asked for before the body is in a world.
    glm::vec3 pending_velocity_{0.0f};
    glm::vec3 pending_angular_velocity_{0.0f};
};

}  // namespace vk
