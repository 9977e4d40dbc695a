// RigidBody2D: puts its node in the scene's 2D world. The BoxCollider2D scripts on the same node
// are its shape; a collider without a body sits in the world as a static box of its own.
#pragma once

#include <glm/vec2.hpp>

#include "engine/script.h"

class b2Body;

namespace vk {

class PhysicsWorld2D;

enum class BodyType2D { Static, Kinematic, Dynamic };

class RigidBody2D : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }
    ~RigidBody2D() override;

    BodyType2D body_type = BodyType2D::Dynamic;  // read when the body joins the world
    float gravity_scale = 1.0f;

    void on_activate() override;
    void on_deactivate() override;

    bool in_world() const { return body_ != nullptr; }
    glm::vec2 position() const;  // the body's, as of the last step or sync
    glm::vec2 velocity() const;
    void set_velocity(glm::vec2 velocity);

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world_ = nullptr;
    b2Body* body_ = nullptr;
    glm::vec2 synced_position_{0.0f};  // where the body last put its node, or found it
};

}  // namespace vk
