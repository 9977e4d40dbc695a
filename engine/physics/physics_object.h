// One thing in a Bullet world, and who it belongs to. Private to engine/physics.
#pragma once

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/ref.h"
#include "engine/scene_node.h"

namespace vk {

class Collider;
class RigidBody;

struct PhysicsObject {
    enum class Kind { Body, StaticCollider, Trigger };

    // Triangle data a mesh shape points into; it must live as long as the shape.
    struct MeshData {
        std::vector<btVector3> vertices;
        std::vector<int> indices;
        btTriangleIndexVertexArray array;
    };

    Kind kind = Kind::StaticCollider;
    Ref<SceneNode> node;              // the node this object follows
    RigidBody* body = nullptr;        // set for a body
    Collider* collider = nullptr;     // set for a static collider or a trigger
    RigidBody* owner_body = nullptr;  // the body this belongs to, if any
    std::unique_ptr<btCollisionObject> object;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children first, compound last
    std::vector<std::unique_ptr<MeshData>> meshes;
    std::vector<Ref<SceneNode>> parts;  // a body's compound child i came from parts[i]
    btTransform body_offset = btTransform::getIdentity();  // node → object (centre of mass, centre)
    uint64_t synced_version = 0;
    glm::vec3 velocity_before{0.0f};  // at the start of the current sub-step
    bool in_world = false;
    bool awake_at_last_sync = true;  // a body's node is synced once more after it falls asleep
    uint64_t room_step = 0;  // the step a slid kinematic body's broadphase room was last made

    int layer() const {
        const SceneNode* at = node.get();
        return at ? at->layer() : 0;
    }
    SceneNode* part_node(int index) const {
        if (index >= 0 && index < static_cast<int>(parts.size()))
            if (SceneNode* part = parts[index].get()) return part;
        return node.get();
    }
};

}  // namespace vk
