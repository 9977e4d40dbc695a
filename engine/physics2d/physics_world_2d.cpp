/*
 * Keeps a Box2D world in step with scene nodes. Node positions are pushed into the bodies and box
 * fixtures are rebuilt where needed, then Box2D steps, and awake dynamic bodies write their new
 * positions back to their nodes. Each body's synced_position_ records the last position both sides
 * agreed on, which is how an outside move is told from the simulation's own. A box sits on its
 * node's RigidBody2D when that is in this world, otherwise on a static body it owns.
 */
#include "engine/physics2d/physics_world_2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/log.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/node_position_2d.h"
#include "engine/physics2d/rigid_body_2d.h"
#include "engine/scene_node.h"

namespace vk {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 to_b2(glm::vec2 v) {
    return {v.x, v.y};
}
glm::vec2 from_b2(b2Vec2 v) {
    return {v.x, v.y};
}
glm::vec2 position_of(const SceneNode& node) {
    return glm::vec2(world_position_2d(node));
}

b2BodyType body_type_of(BodyType2D type) {
    switch (type) {
        case BodyType2D::Static:
            return b2_staticBody;
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

b2Body* make_body(b2World& world, b2BodyType type, glm::vec2 position, float gravity_scale) {
    b2BodyDef def;
    def.type = type;
    def.position = to_b2(position);
    // Keeps NaN or infinity out of the simulation by falling back to normal gravity.
    def.gravityScale = std::isfinite(gravity_scale) ? gravity_scale : 1.0f;
    def.fixedRotation = true;  // the pieces follow nodes that never turn in 2D
    return world.CreateBody(&def);
}

template <typename T>
void erase_from(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() : world_(std::make_unique<b2World>(to_b2(kDefaultGravity))) {}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The pieces outlive the world only when their scene is torn down: they forget it first.
    for (RigidBody2D* body : bodies_) {
        body->body_ = nullptr;
        // With world_ cleared, the script's destructor will not call remove on a world that is
        // gone.
        body->world_ = nullptr;
    }
    for (BoxCollider2D* collider : colliders_) {
        collider->fixture_ = nullptr;
        collider->host_ = nullptr;
        collider->own_body_ = nullptr;
        collider->world_ = nullptr;
    }
}

glm::vec2 PhysicsWorld2D::gravity() const {
    return from_b2(world_->GetGravity());
}

void PhysicsWorld2D::set_gravity(glm::vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        Log::error("2D gravity must be finite; kept the old one");
        return;
    }
    world_->SetGravity(to_b2(gravity));
    // Resting bodies sleep, and a new pull should reach them.
    for (RigidBody2D* body : bodies_)
        body->body_->SetAwake(true);
}

// --- pieces joining and leaving ------------------------------------------------------------------

void PhysicsWorld2D::add(RigidBody2D* body) {
    bodies_.push_back(body);
    // Both world_ and body_ must be set before the loop below, because sync_collider accepts this
    // body as a host only through them.
    body->world_ = this;
    body->synced_position_ = position_of(body->node());
    body->body_ = make_body(*world_, body_type_of(body->body_type), body->synced_position_,
                            body->gravity_scale);
    // Boxes already on the node move onto the new body.
    for (BoxCollider2D* collider : colliders_)
        if (&collider->node() == &body->node()) sync_collider(*collider);
}

void PhysicsWorld2D::remove(RigidBody2D* body) {
    // The pointers are dropped before DestroyBody, which frees every fixture on the body;
    // otherwise the boxes would hold dangling ones.
    for (BoxCollider2D* collider : colliders_)
        if (collider->host_ == body->body_) {
            collider->fixture_ = nullptr;  // destroyed with the body below
            collider->host_ = nullptr;
        }
    world_->DestroyBody(body->body_);
    body->body_ = nullptr;
    // sync_collider may still find this script on the node; a null world_ makes it choose a body
    // of the box's own.
    body->world_ = nullptr;
    erase_from(bodies_, body);
    // What is left of the node's boxes stays in the world on bodies of their own.
    for (BoxCollider2D* collider : colliders_)
        if (&collider->node() == &body->node()) sync_collider(*collider);
}

void PhysicsWorld2D::add(BoxCollider2D* collider) {
    colliders_.push_back(collider);
    collider->world_ = this;
    sync_collider(*collider);
}

void PhysicsWorld2D::remove(BoxCollider2D* collider) {
    // Only a fixture on a shared body is destroyed by itself; one on the box's own body goes with
    // that body on the next line.
    if (collider->fixture_ && collider->host_ != collider->own_body_)
        collider->host_->DestroyFixture(collider->fixture_);
    if (collider->own_body_) world_->DestroyBody(collider->own_body_);
    collider->fixture_ = nullptr;
    collider->host_ = nullptr;
    collider->own_body_ = nullptr;
    collider->world_ = nullptr;
    erase_from(colliders_, collider);
}

// --- following the nodes
// ---------------------------------------------------------------------------

void PhysicsWorld2D::sync_collider(BoxCollider2D& collider) {
    // Settles which body hosts the box first, then rebuilds the fixture only if the host, size,
    // centre or trigger flag differs from what was built. Safe to repeat: an unchanged box keeps
    // its fixture and its contacts.
    const SceneNode& node = collider.node();
    const RigidBody2D* body = node.get_script<RigidBody2D>();
    b2Body* host = (body && body->world_ == this) ? body->body_ : nullptr;
    if (host) {
        if (collider.own_body_) {
            // The fixture is about to be freed with its body, so it is forgotten here and rebuilt
            // on the new host below.
            if (collider.host_ == collider.own_body_) {
                collider.fixture_ = nullptr;
                collider.host_ = nullptr;
            }
            world_->DestroyBody(collider.own_body_);
            collider.own_body_ = nullptr;
        }
    } else {
        const glm::vec2 at = position_of(node);
        if (!collider.own_body_)
            collider.own_body_ = make_body(*world_, b2_staticBody, at, 0.0f);
        else if (from_b2(collider.own_body_->GetPosition()) != at)
            collider.own_body_->SetTransform(to_b2(at), 0.0f);
        host = collider.own_body_;
    }

    const glm::vec2 scale = world_scale_2d(node);
    // Box2D wants half extents, and abs keeps a mirrored node's box positive: size (4, 2) at scale
    // (-2, 3) gives (4, 3).
    const glm::vec2 half = glm::abs(collider.size * scale) * 0.5f;
    const glm::vec2 centre = collider.offset * scale;
    // NaN, infinite, zero or negative extents must not reach Box2D; such a box keeps its body but
    // has no fixture until its values become usable.
    const bool usable = std::isfinite(half.x) && std::isfinite(half.y) && half.x > 0.0f &&
                        half.y > 0.0f && std::isfinite(centre.x) && std::isfinite(centre.y);
    const bool same = collider.host_ == host && collider.built_half_size_ == half &&
                      collider.built_centre_ == centre &&
                      collider.built_trigger_ == collider.is_trigger;
    if (collider.fixture_ && !same) {
        collider.host_->DestroyFixture(collider.fixture_);
        collider.fixture_ = nullptr;
        collider.host_ = nullptr;
    }
    if (collider.fixture_ || !usable) return;
    b2PolygonShape shape;
    shape.SetAsBox(half.x, half.y, to_b2(centre), 0.0f);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;
    def.isSensor = collider.is_trigger;
    collider.fixture_ = host->CreateFixture(&def);
    collider.host_ = host;
    collider.built_half_size_ = half;
    collider.built_centre_ = centre;
    collider.built_trigger_ = collider.is_trigger;
}

void PhysicsWorld2D::sync() {
    for (RigidBody2D* body : bodies_) {
        const glm::vec2 at = position_of(body->node());
        // Compares with the last agreed position, not the body's current one, so only moves made
        // outside the simulation teleport the body.
        if (at == body->synced_position_) continue;
        body->body_->SetTransform(to_b2(at), 0.0f);
        // SetTransform does not wake a body, and a sleeping one would hang at its new place.
        body->body_->SetAwake(true);
        body->synced_position_ = at;
    }
    for (BoxCollider2D* collider : colliders_)
        sync_collider(*collider);
}

void PhysicsWorld2D::step(float seconds) {
    // Written as a negated test so that NaN is refused along with zero and negative times.
    if (!(seconds > 0.0f)) return;
    sync();
    world_->Step(seconds, kVelocityIterations, kPositionIterations);
    for (RigidBody2D* body : bodies_) {
        // Static and kinematic bodies never write to their nodes, and a sleeping body has not
        // moved.
        if (body->body_->GetType() != b2_dynamicBody || !body->body_->IsAwake()) continue;
        const glm::vec2 at = from_b2(body->body_->GetPosition());
        if (at == body->synced_position_) continue;
        SceneNode& node = body->node();
        set_world_position_2d(node, {at.x, at.y, world_position_2d(node).z});
        // Read back from the node instead of copying at: converting through UI units can round,
        // and the next sync would mistake the difference for an outside move.
        body->synced_position_ = position_of(node);
    }
}

// --- queries -------------------------------------------------------------------------------------

ColliderDistance2D PhysicsWorld2D::distance(const BoxCollider2D& a, const BoxCollider2D& b) {
    ColliderDistance2D result;
    if (a.world_ != this || b.world_ != this) return result;
    // Must come before the fixtures are read, since syncing may destroy and replace them.
    sync();
    if (!a.fixture_ || !b.fixture_) return result;
    const b2Shape* shape_a = a.fixture_->GetShape();
    const b2Shape* shape_b = b.fixture_->GetShape();
    b2DistanceInput input;
    input.proxyA.Set(shape_a, 0);
    input.proxyB.Set(shape_b, 0);
    input.transformA = a.host_->GetTransform();
    input.transformB = b.host_->GetTransform();
    input.useRadii = false;  // the skin Box2D keeps round polygons is not part of the box
    b2SimplexCache cache;
    // An empty cache makes b2Distance start from scratch; Box2D reads this count before writing
    // it.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    result.is_valid = true;
    result.distance = output.distance;
    result.point_a = from_b2(output.pointA);
    result.point_b = from_b2(output.pointB);
    result.overlapped = b2TestOverlap(shape_a, 0, shape_b, 0, input.transformA, input.transformB);
    if (result.overlapped) result.distance = 0.0f;  // touching counts: Box2D's skin meets
    return result;
}

}  // namespace vk
