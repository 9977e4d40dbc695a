// PhysicsWorld2D: the 2D bodies and box colliders of one scene, on Box2D.
//
// The level lists use it: their buttons carry 2D bodies and boxes, and a centre probe asks how far
// the current level's box is from it. Units are those of the nodes' 2D positions (screen pixels for
// UI nodes, see node_position_2d.h), so a distance of 0.2 is a fifth of a pixel on a list.
//
// The pieces follow their nodes: before every step and every query, a body whose node was moved
// by someone else (a scrolled list) jumps to it. After a step, a dynamic body that moved writes its
// position back to its node, so with gravity on a dynamic button falls, and with gravity (0, 0) it
// stays where the layout put it. Box2D moves a body at most 2 units a step, so in pixel units
// nothing falls faster than 100 pixels a second: plenty for a menu, where nothing should move.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

class b2World;

namespace vk {

class BoxCollider2D;
class RigidBody2D;

// What the collider-distance query finds.
struct ColliderDistance2D {
    bool is_valid = false;  // both colliders are in a world; nothing else is meaningful without it
    float distance = 0.0f;  // between the boxes' nearest points; 0 when they touch or overlap
    bool overlapped = false;  // they overlap or touch
    glm::vec2 point_a{0.0f};  // nearest point on the first box
    glm::vec2 point_b{0.0f};  // nearest point on the second box
};

class PhysicsWorld2D {
public:
    static constexpr glm::vec2 kDefaultGravity{0.0f, -9.81f};

    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    glm::vec2 gravity() const;
    void set_gravity(glm::vec2 gravity);  // a value that is not finite is refused with a log line

    void step(float seconds);

    // The distance between two colliders' boxes as they stand now.
    ColliderDistance2D distance(const BoxCollider2D& a, const BoxCollider2D& b);

    size_t body_count() const { return bodies_.size(); }
    size_t collider_count() const { return colliders_.size(); }

private:
    friend class RigidBody2D;
    friend class BoxCollider2D;

    void add(RigidBody2D* body);
    void remove(RigidBody2D* body);
    void add(BoxCollider2D* collider);
    void remove(BoxCollider2D* collider);
    void sync();  // every piece to where its node is now
    void sync_collider(BoxCollider2D& collider);

    std::unique_ptr<b2World> world_;
    std::vector<RigidBody2D*> bodies_;
    std::vector<BoxCollider2D*> colliders_;
};

}  // namespace vk
