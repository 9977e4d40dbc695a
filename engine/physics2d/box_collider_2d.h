// BoxCollider2D: a box in the scene's 2D world, on its node's RigidBody2D when it has one.
//
// The size and offset are in the node's own units and scale with it (a UI node's canvas scale
// included), the box centred on the node's 2D position plus the offset.
#pragma once

#include <glm/vec2.hpp>

#include "engine/script.h"

class b2Body;
class b2Fixture;

namespace vk {

class PhysicsWorld2D;

class BoxCollider2D : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }
    BoxCollider2D() = default;
    explicit BoxCollider2D(glm::vec2 box_size) : size(box_size) {}
    ~BoxCollider2D() override;

    glm::vec2 size{1.0f};     // node units; a size that is not positive leaves no box in the world
    glm::vec2 offset{0.0f};   // node units, from the node's 2D position
    bool is_trigger = false;  // touches without pushing

    void on_activate() override;
    void on_deactivate() override;

    bool in_world() const { return world_ != nullptr; }

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world_ = nullptr;
    b2Body* own_body_ = nullptr;  // the static body of a collider without a RigidBody2D
    b2Fixture* fixture_ = nullptr;
    b2Body* host_ = nullptr;  // the body the fixture is on
    glm::vec2 built_half_size_{0.0f};
    glm::vec2 built_centre_{0.0f};
    bool built_trigger_ = false;
};

}  // namespace vk
