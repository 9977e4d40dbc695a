// Collider: the shape a node has for physics. On a node (or below a node) with a RigidBody it is
// part of that body; otherwise it is static scenery that follows its node if a script moves it.
// A trigger collider has no contact response: it reports bodies entering, staying and leaving.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/script.h"

namespace vk {

class PhysicsWorld;
class RigidBody;
struct PhysicsObject;

enum class ColliderShape { Box, Sphere, Capsule, Convex, Mesh };

class Collider : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }
    ~Collider() override;

    // Shape, in the node's local space (the node's scale applies when the collider wakes).
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};          // box: full extents
    float radius = 0.5f;           // sphere, capsule
    float height = 2.0f;           // capsule: total height along local Y
    std::vector<glm::vec3> points; // convex hull points; mesh vertices
    std::vector<int> triangles;    // mesh: three vertex indices a triangle
    bool is_trigger = false;
    float friction = 0.6f;
    float restitution = 0.0f;

    void on_activate() override;
    void on_deactivate() override;

    // The body this collider belongs to: the nearest RigidBody on this node or above it.
    RigidBody* attached_body() const;
    // Whether the shape data can be built (a mesh with no triangles cannot).
    bool shape_is_valid() const;
    // Rebuild from the fields after changing them on an awake collider.
    void refresh();
    // Moves an awake collider into the world its node belongs in now (see physics_world_for).
    void follow_node_scene();

private:
    friend class PhysicsWorld;
    PhysicsObject* object_ = nullptr;  // set while this collider is in a world on its own
    PhysicsWorld* world_ = nullptr;
    bool rejected_ = false;  // its shape data was unusable; said once
};

}  // namespace vk
