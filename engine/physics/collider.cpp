/*
 * Moves a collider in and out of the physics world its node belongs to, and checks its shape data.
 * Activation adds it, while deactivation and destruction remove it. refresh() and
 * follow_node_scene() remove and add again, clearing the rejected mark in between.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene.h"
#include "engine/scene_node.h"

namespace vk {

const HandlerTable& Collider::handler_table() {
    static const HandlerTable table("Collider");
    return table;
}

Collider::~Collider() {
    if (world_) world_->remove(*this);
}

bool Collider::shape_is_valid() const {
    switch (shape) {
        // Fewer than four points cannot enclose a volume.
        case ColliderShape::Convex: return points.size() >= 4;
        case ColliderShape::Mesh:
            // Six indices make two triangles; with four points each index must be 0 to 3.
            return !triangles.empty() && triangles.size() % 3 == 0 &&
                   std::all_of(triangles.begin(), triangles.end(), [this](int index) {
                       return index >= 0 && index < static_cast<int>(points.size());
                   });
        default: return true;
    }
}

RigidBody* Collider::attached_body() const {
    for (SceneNode* at = &node(); at; at = at->parent())
        if (RigidBody* body = at->get_script<RigidBody>()) return body;
    return nullptr;
}

void Collider::on_activate() { engine().physics_world_for(node()).add(*this); }

void Collider::on_deactivate() {
    if (world_) world_->remove(*this);
}

void Collider::follow_node_scene() {
    if (!world_ || world_ == &engine().physics_world_for(node())) return;
    world_->remove(*this);
    rejected_ = false;
    engine().physics_world_for(node()).add(*this);
}

void Collider::refresh() {
    if (!world_) return;
    // Held in a local because PhysicsWorld is a friend and can change world_ during the removal.
    PhysicsWorld* world = world_;
    world->remove(*this);
    rejected_ = false;
    world->add(*this);
}

}  // namespace vk
