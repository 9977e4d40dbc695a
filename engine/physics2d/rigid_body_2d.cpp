/*
 * Ties the script's activation to membership of the scene's 2D world and reads or sets motion on
 * the Box2D body which that world creates and destroys.
 */
#include "engine/physics2d/rigid_body_2d.h"

#include <box2d/box2d.h>

#include "engine/physics2d/physics_world_2d.h"
#include "engine/scene.h"
#include "engine/scene_node.h"

namespace vk {

const HandlerTable& RigidBody2D::handler_table() {
    static const HandlerTable table("RigidBody2D");
    return table;
}

RigidBody2D::~RigidBody2D() {
    if (world_) world_->remove(this);
}

void RigidBody2D::on_activate() {
    if (!world_) node().scene().physics2d().add(this);
}

void RigidBody2D::on_deactivate() {
    if (world_) world_->remove(this);
}

glm::vec2 RigidBody2D::position() const {
    // Outside a world this is the last synced position, or zero if the body never joined.
    if (!body_) return synced_position_;
    const b2Vec2 at = body_->GetPosition();
    return {at.x, at.y};
}

glm::vec2 RigidBody2D::velocity() const {
    if (!body_) return glm::vec2(0.0f);
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::set_velocity(glm::vec2 velocity) {
    // Dropped without a body; nothing stores it for later.
    if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

}  // namespace vk
