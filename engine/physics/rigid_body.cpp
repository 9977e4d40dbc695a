/*
 * Passes velocity, force, gravity and axis-lock calls on to the Bullet body its world holds for
 * it, looking that body up on each call so no stale pointer is kept. Velocities and settings are
 * also stored in the script's fields, so they are remembered while there is no body; forces,
 * impulses and torques are not stored and are dropped then. Joining and leaving a world goes
 * through activation, deactivation and destruction.
 */
#include "engine/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/scene.h"
#include "engine/scene_node.h"

namespace vk {

// Gives null for a null world, for a body not built yet and for a collision object that is not a
// btRigidBody, so callers need just one test.
static btRigidBody* bullet_body(const PhysicsWorld* world, const RigidBody& body) {
    btCollisionObject* object = world ? world->bullet_object(body) : nullptr;
    return object ? btRigidBody::upcast(object) : nullptr;  // none until the next step builds it
}

const HandlerTable& RigidBody::handler_table() {
    static const HandlerTable table("RigidBody");
    return table;
}

RigidBody::~RigidBody() {
    if (world_) world_->remove(*this);
}

void RigidBody::on_activate() { engine().physics_world_for(node()).add(*this); }

void RigidBody::on_deactivate() {
    if (world_) world_->remove(*this);
}

void RigidBody::follow_node_scene() {
    // Does nothing for a body in no world or already in the right one, so repeated calls are
    // harmless.
    if (!world_ || world_ == &engine().physics_world_for(node())) return;
    world_->remove(*this);  // keeps the velocities for the new world
    engine().physics_world_for(node()).add(*this);
}

glm::vec3 RigidBody::velocity() const {
    if (auto* body = bullet_body(world_, *this)) {
        const btVector3& v = body->getLinearVelocity();
        return {v.x(), v.y(), v.z()};
    }
    // Lets a velocity that was just set be read back before the body exists.
    return pending_velocity_;
}

void RigidBody::set_velocity(glm::vec3 velocity) {
    pending_velocity_ = velocity;
    if (auto* body = bullet_body(world_, *this)) {
        body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
        // Setting a velocity does not wake a Bullet body, and a sleeping one would not move.
        body->activate();
    }
}

glm::vec3 RigidBody::angular_velocity() const {
    if (auto* body = bullet_body(world_, *this)) {
        const btVector3& v = body->getAngularVelocity();
        return {v.x(), v.y(), v.z()};
    }
    return pending_angular_velocity_;
}

void RigidBody::set_angular_velocity(glm::vec3 velocity) {
    pending_angular_velocity_ = velocity;
    if (auto* body = bullet_body(world_, *this)) {
        body->setAngularVelocity(btVector3(velocity.x, velocity.y, velocity.z));
        body->activate();
    }
}

// A push wakes a sleeping body (Bullet's own calls do not); a zero push lets it sleep on.
static void wake_for(btRigidBody& body, glm::vec3 push) {
    if (push != glm::vec3(0.0f)) body.activate();
}

void RigidBody::add_force(glm::vec3 force) {
    if (auto* body = bullet_body(world_, *this)) {
        wake_for(*body, force);
        body->applyCentralForce(btVector3(force.x, force.y, force.z));
    }
}

void RigidBody::add_impulse(glm::vec3 impulse) {
    if (auto* body = bullet_body(world_, *this)) {
        wake_for(*body, impulse);
        // Changes the velocity at once by impulse over mass: 10 on a 2 kg body adds 5 m/s, while a
        // force only acts during the next step.
        body->applyCentralImpulse(btVector3(impulse.x, impulse.y, impulse.z));
    }
}

void RigidBody::add_torque(glm::vec3 torque) {
    if (auto* body = bullet_body(world_, *this)) {
        wake_for(*body, torque);
        body->applyTorque(btVector3(torque.x, torque.y, torque.z));
    }
}

void RigidBody::set_use_gravity(bool on) {
    use_gravity = on;
    auto* body = bullet_body(world_, *this);
    if (!body) return;
    if (on) {
        // The flag must go as well as the value: while it is set, Bullet leaves this body out when
        // the world's gravity changes.
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(world_->bullet_world()->getGravity());
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->activate();
}

void RigidBody::set_kinematic(bool kinematic) {
    if (is_kinematic == kinematic) return;
    is_kinematic = kinematic;
    // Only marks the shape, so the current Bullet body keeps its old kind until the rebuild.
    mark_shape_dirty();  // rebuilt as the other kind before the next step
}

void RigidBody::set_constraints(AxisLocks position, AxisLocks rotation) {
    freeze_position = position;
    freeze_rotation = rotation;
    auto* body = bullet_body(world_, *this);
    if (!body) return;
    // A factor of 0 cancels pushes along that axis: locking y alone gives (1, 0, 1).
    body->setLinearFactor(btVector3(position.x ? 0 : 1, position.y ? 0 : 1, position.z ? 0 : 1));
    body->setAngularFactor(btVector3(rotation.x ? 0 : 1, rotation.y ? 0 : 1, rotation.z ? 0 : 1));
    body->activate();  // a body freed on an axis may start to fall
}

void RigidBody::wake_up() {
    // The true forces activation even on static and kinematic bodies, which a plain activate()
    // skips.
    if (auto* body = bullet_body(world_, *this)) body->activate(true);
}

bool RigidBody::is_sleeping() const {
    auto* body = bullet_body(world_, *this);
    return body && !body->isActive();
}

}  // namespace vk
