// PhysicsWorld: one Bullet world per scene (nodes kept across scenes take part in the active
// scene's world, and move on with it). The engine steps it in its fixed physics steps; the
// components (RigidBody, Collider) add and remove themselves; after each step the world moves the
// nodes of dynamic bodies and delivers trigger and collision hooks.
//
// Nothing above the engine sees a Bullet type: this header keeps them behind `Impl`.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/physics_layers.h"
#include "engine/ref.h"

class btDynamicsWorld;
class btCollisionObject;

namespace vk {

class Collider;
class RigidBody;
class SceneNode;
class Scene;

struct RaycastHit {
    SceneNode* node = nullptr;  // the node of the collider hit
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsWorld {
public:
    static constexpr int kSubSteps = 4;  // Bullet steps inside one engine step: fast cars stay stable

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void step(float seconds);

    glm::vec3 gravity() const;
    void set_gravity(glm::vec3 gravity);

    // The nearest hit along the ray within max_distance on the masked layers; triggers are skipped
    // unless asked for.
    bool raycast(glm::vec3 origin, glm::vec3 direction, float max_distance, RaycastHit& hit,
                 LayerMask mask = kAllLayers, bool hit_triggers = false) const;
    // A ball of `radius` swept from `from` to `to` through the solid colliders (triggers and the
    // subtree of `ignore` left out): the share of the way it gets before touching one, 1 when free.
    float sphere_cast(glm::vec3 from, glm::vec3 to, float radius,
                      const SceneNode* ignore = nullptr) const;
    // The node of a solid collider that a ball of `radius` at `point` touches or lies inside,
    // or none; the subtree of `ignore` is left out.
    SceneNode* solid_at(glm::vec3 point, float radius, const SceneNode* ignore = nullptr) const;

    size_t object_count() const;

    // Turns dead with the world (a scene change), for code that keeps a pointer to it.
    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

    // For code inside the engine (the vehicle): the Bullet world and an object's owner.
    btDynamicsWorld* bullet_world() const;
    static SceneNode* node_of(const btCollisionObject* object);
    static bool is_trigger(const btCollisionObject* object);
    static int layer_of(const btCollisionObject* object);
    btCollisionObject* bullet_object(const RigidBody& body) const;

    // Called by the components as they wake and sleep.
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    // Makes the Bullet objects of components that woke or changed since the last step.
    void refresh() const;

    struct Impl;

private:
    std::shared_ptr<Liveness> liveness_ = std::make_shared<Liveness>();
    void build(RigidBody& body);
    void unbuild(RigidBody& body);
    void build(Collider& collider);
    void unbuild(Collider& collider);
    static void gather_body_colliders(SceneNode& node, RigidBody& body, std::vector<Collider*>& out);

    std::unique_ptr<Impl> impl_;
};

// The active scene's world, made on first use.
PhysicsWorld& physics_world();
// Shorthands on the active scene's world.
bool raycast(glm::vec3 origin, glm::vec3 direction, float max_distance, RaycastHit& hit,
             LayerMask mask = kAllLayers);
glm::vec3 physics_gravity();
void set_physics_gravity(glm::vec3 gravity);

}  // namespace vk
