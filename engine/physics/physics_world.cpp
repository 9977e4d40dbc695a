#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <btBulletDynamicsCommon.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/exact_box.h"
#include "engine/physics/exact_ray.h"
#include "engine/physics/physics_object.h"
#include "engine/physics/rigid_body.h"

namespace vk {

// --- conversions --------------------------------------------------------------------------------

static btVector3 to_bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
static glm::vec3 to_glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
static btQuaternion to_bt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
static glm::quat to_glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

static glm::vec3 world_scale_of(const SceneNode& node) {
    glm::vec3 scale = node.local_scale();
    for (const SceneNode* at = node.parent(); at; at = at->parent())
        scale *= at->local_scale();
    return glm::abs(scale);
}

static btTransform node_transform(const SceneNode& node) {
    return btTransform(to_bt(node.rotation()), to_bt(node.position()));
}

// --- the world's private state ------------------------------------------------------------------

// Which pairs touched during a step: (trigger, body part) and (object, object).
struct TriggerContact {
    PhysicsObject* trigger;
    PhysicsObject* body;
    SceneNode* body_part;  // the collider node of the body that touched
    bool operator<(const TriggerContact& o) const {
        return std::tie(trigger, body, body_part) < std::tie(o.trigger, o.body, o.body_part);
    }
};
struct TouchContact {
    PhysicsObject* a;
    PhysicsObject* b;
    glm::vec3 point;
    glm::vec3 normal;  // from b towards a
    float speed;       // closing speed along the normal
    bool operator<(const TouchContact& o) const { return std::tie(a, b) < std::tie(o.a, o.b); }
};

struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* oa = static_cast<PhysicsObject*>(a->getUserPointer());
        auto* ob = static_cast<PhysicsObject*>(b->getUserPointer());
        if (!oa || !ob) return true;
        // Scenery never needs to meet scenery; a car's own trigger never meets its own body.
        if (oa->kind != PhysicsObject::Kind::Body && ob->kind != PhysicsObject::Kind::Body)
            return false;
        if (oa->owner_body && oa->owner_body == ob->owner_body) return false;
        // A body its script moves and the scenery (or another such body) cannot push each other:
        // there is nothing to test between them. Zones still meet it.
        const bool a_fixed =
            oa->kind != PhysicsObject::Kind::Trigger && a->isStaticOrKinematicObject();
        const bool b_fixed =
            ob->kind != PhysicsObject::Kind::Trigger && b->isStaticOrKinematicObject();
        if (a_fixed && b_fixed) return false;
        return PhysicsLayers::collide(oa->layer(), ob->layer());
    }
};

// Bullet predicts every body's motion each sub-step, asleep or not; a sleeping body does not move,
// so this world skips it.
class GameDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar step) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(step);
            body->predictIntegratedTransform(step, body->getInterpolationWorldTransform());
        }
    }
};

// Bullet's default pools hold 4096 contact manifolds and algorithms, made and cleared with every
// world (every scene); a race has a few dozen bodies, and a full pool falls back to the heap.
btDefaultCollisionConstructionInfo small_pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct PhysicsWorld::Impl {
    Scene* scene = nullptr;
    btDefaultCollisionConfiguration configuration{small_pools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    GameDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerFilter filter;
    uint64_t layers_version = 0;

    std::vector<std::unique_ptr<PhysicsObject>> objects;
    // Components awake in this world. Their Bullet objects are made or rebuilt at the start of the
    // next step (and before a raycast), from their fields as they stand then.
    std::vector<RigidBody*> bodies;
    std::vector<Collider*> colliders;
    bool dirty = false;
    std::set<TriggerContact> step_triggers, previous_triggers;
    std::set<TouchContact> step_touches;
    // Pairs that touched lately, with the step they last touched in: a landing that settles
    // with a few tiny bounces is one collision, not several.
    std::map<std::pair<PhysicsObject*, PhysicsObject*>, uint64_t> recent_touches;
    uint64_t step_count = 0;
    static constexpr uint64_t kSeparatedSteps = 5;
    static constexpr float kWakeReach = 0.1f;  // metres around a changed object: resting contacts
    // A kinematic body a script slides along (a shuttle) stands in the broadphase as a box with
    // this much room round it: its small moves inside cost no broadphase update and no wake-up
    // look. The room is made afresh at least this often, so what it woke is still awake (Bullet
    // sends a body to sleep after two still seconds) when the body comes by.
    static constexpr float kSlideRoom = 1.5f;
    static constexpr uint64_t kRoomSteps = 50;

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Push overlapping bodies apart without adding speed: a hard landing settles instead of
        // popping the car back into the air.
        world.getSolverInfo().m_splitImpulse = 1;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setInternalTickCallback(&Impl::before_substep, this, true);
        world.setInternalTickCallback(&Impl::after_substep, this, false);
        // Only what moved gets its bounding box refreshed: scenery stays put unless a script
        // moves it, and sync_moved refreshes it then.
        world.setForceUpdateAllAabbs(false);
        layers_version = PhysicsLayers::version();
    }

    static void before_substep(btDynamicsWorld* world, btScalar) {
        static_cast<Impl*>(world->getWorldUserInfo())->remember_velocities();
    }
    static void after_substep(btDynamicsWorld* world, btScalar) {
        static_cast<Impl*>(world->getWorldUserInfo())->collect_contacts();
    }
    void remember_velocities();
    void collect_contacts();
    void collect_sensor_contacts();
    bool sensor_overlaps(PhysicsObject& sensor, PhysicsObject& other);
    void forget(PhysicsObject* object);
    void wake_bodies_near(const btCollisionObject& object);
    void wake_bodies_in(btVector3 low, btVector3 high, const btCollisionObject& cause);
    void destroy_object(PhysicsObject* object);
    bool body_is_awake(const RigidBody* body) const {
        return body && std::find(bodies.begin(), bodies.end(), body) != bodies.end();
    }
    void refilter_all();
    void sync_moved();
    // The node transforms stood at this epoch when every object was last brought up to date:
    // until a node moves again, a sync has nothing to do.
    static constexpr uint64_t kNeverSynced = ~uint64_t{0};
    uint64_t synced_epoch = kNeverSynced;
    void sync_object(PhysicsObject& object, SceneNode& node);
    bool slides_within_room(PhysicsObject& object, const btVector3& low, const btVector3& high);
    void sync_after_step();
    void deliver_hooks();
};

void PhysicsWorld::Impl::remember_velocities() {
    // The bodies that can move; the rest keep a speed of zero.
    btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i)
        if (auto* object = static_cast<PhysicsObject*>(moving[i]->getUserPointer()))
            object->velocity_before = to_glm(moving[i]->getLinearVelocity());
}

void PhysicsWorld::Impl::collect_contacts() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        auto* oa = static_cast<PhysicsObject*>(manifold->getBody0()->getUserPointer());
        auto* ob = static_cast<PhysicsObject*>(manifold->getBody1()->getUserPointer());
        if (!oa || !ob) continue;
        int deepest = 0;
        for (int p = 1; p < manifold->getNumContacts(); ++p)
            if (manifold->getContactPoint(p).getDistance() <
                manifold->getContactPoint(deepest).getDistance())
                deepest = p;
        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        const bool a_trigger = oa->kind == PhysicsObject::Kind::Trigger;
        const bool b_trigger = ob->kind == PhysicsObject::Kind::Trigger;
        if (a_trigger != b_trigger) {
            // Inside means really overlapping, not just within the contact margin.
            if (point.getDistance() > 0.0f) continue;
            PhysicsObject* trigger = a_trigger ? oa : ob;
            PhysicsObject* body = a_trigger ? ob : oa;
            if (body->kind != PhysicsObject::Kind::Body) continue;
            const int part = a_trigger ? point.m_index1 : point.m_index0;
            step_triggers.insert({trigger, body, body->part_node(part)});
        } else if (!a_trigger) {
            PhysicsObject* a = oa < ob ? oa : ob;
            PhysicsObject* b = oa < ob ? ob : oa;
            glm::vec3 normal = to_glm(point.m_normalWorldOnB);
            if (a != oa) normal = -normal;
            // The speed they met at: velocities from before the sub-step that resolved it.
            const float speed = std::abs(glm::dot(a->velocity_before - b->velocity_before, normal));
            step_touches.insert({a, b, to_glm(point.getPositionWorldOnB()), normal, speed});
        }
    }
}

namespace {
bool meets_only_cars(int layer) {
    for (int other = 0; other < 32; ++other)
        if (other != layers::Car && PhysicsLayers::collide(layer, other)) return false;
    return PhysicsLayers::collide(layer, layers::Car);
}

// What a sensor may notice: scenery, zones and sleeping kinematic bodies (shuttles: Bullet pairs
// nothing asleep with the sleeping sensor) on layers that meet its own. Other bodies are met
// through the ordinary trigger contacts; the sensor adds the rest.
bool sensor_may_notice(const PhysicsObject& sensor, const PhysicsObject* other) {
    if (!other || other == &sensor || !other->in_world) return false;
    if (sensor.owner_body && other->owner_body == sensor.owner_body) return false;
    if (other->kind == PhysicsObject::Kind::Body &&
        !(other->object->isKinematicObject() && !other->object->isActive()))
        return false;
    return PhysicsLayers::collide(sensor.layer(), other->layer());
}

// The scenery and zones whose boxes reach into the sensor's bounding box: the few near the car.
struct SensorCandidates : btBroadphaseAabbCallback {
    explicit SensorCandidates(const PhysicsObject& sensor) : sensor(sensor) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* other = static_cast<PhysicsObject*>(object->getUserPointer());
        if (sensor_may_notice(sensor, other)) found.push_back(other);
        return true;
    }
    const PhysicsObject& sensor;
    std::vector<PhysicsObject*> found;
};

// Bullet's test for a pair that is not two boxes: really overlapping, not just within the margin.
struct PairOverlaps : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0.0f) overlapping = true;
        return 0;
    }
    bool overlapping = false;
};

// The object's one box and where it stands: a box shape, or a body whose compound holds a single
// box (a car). Anything else has none.
const btBoxShape* box_of(const btCollisionObject& object, btTransform& placed) {
    const btCollisionShape* shape = object.getCollisionShape();
    placed = object.getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return static_cast<const btBoxShape*>(shape);
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() != 1) return nullptr;
    const btCollisionShape* child = compound->getChildShape(0);
    if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) return nullptr;
    placed = placed * compound->getChildTransform(0);
    return static_cast<const btBoxShape*>(child);
}
}  // namespace

bool PhysicsWorld::Impl::sensor_overlaps(PhysicsObject& sensor, PhysicsObject& other) {
    btCollisionObject& mine = *sensor.object;
    btCollisionObject& theirs = *other.object;
    btTransform my_place, their_place;
    const btBoxShape* my_box = box_of(mine, my_place);
    const btBoxShape* their_box = box_of(theirs, their_place);
    if (my_box && their_box)
        return boxes_overlap(my_place, my_box->getHalfExtentsWithMargin(), their_place,
                             their_box->getHalfExtentsWithMargin());
    PairOverlaps pair;
    // Above 0 Bullet takes its closest-point tests; at 0 a compound's boxes look for a contact
    // manifold that a one-off query has not got, and report nothing.
    pair.m_closestDistanceThreshold = 1e-4f;
    world.contactPairTest(&mine, &theirs, pair);
    return pair.overlapping;
}

// A trigger riding on a body is a sensor: besides bodies it notices scenery and other triggers
// (the road under a car, the zones it drives through). Tested once a step, where the body ended,
// against the few objects the broadphase finds near it.
void PhysicsWorld::Impl::collect_sensor_contacts() {
    for (auto& object : objects) {
        if (object->kind != PhysicsObject::Kind::Trigger || !object->owner_body ||
            !object->in_world)
            continue;
        SceneNode* node = object->node.get();
        if (!node || !node->active_in_hierarchy()) continue;
        btCollisionObject& sensor = *object->object;
        sensor.setWorldTransform(node_transform(*node) * object->body_offset);
        world.updateSingleAabb(&sensor);  // so the next step's bodies meet it here
        btVector3 low, high;
        sensor.getCollisionShape()->getAabb(sensor.getWorldTransform(), low, high);
        SensorCandidates near(*object);
        if (meets_only_cars(object->layer())) {
            // The car gun's aim: the few bodies are quicker to look through than the broadphase
            // under a zone 70 m wide.
            for (RigidBody* body : bodies) {
                PhysicsObject* other = body->object_;
                if (!other || !sensor_may_notice(*object, other)) continue;
                btVector3 other_low, other_high;
                other->object->getCollisionShape()->getAabb(other->object->getWorldTransform(),
                                                            other_low, other_high);
                if (TestAabbAgainstAabb2(low, high, other_low, other_high))
                    near.found.push_back(other);
            }
        } else {
            broadphase.aabbTest(low, high, near);
        }
        for (PhysicsObject* other : near.found)
            if (SceneNode* other_node = other->node.get())
                if (sensor_overlaps(*object, *other))
                    step_triggers.insert({object.get(), other, other_node});
    }
}

namespace {
struct WakeSleepers : btBroadphaseAabbCallback {
    explicit WakeSleepers(const btCollisionObject& cause) : cause(cause) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object == &cause) return true;
        if (auto* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject())
            body->activate(true);
        return true;
    }
    const btCollisionObject& cause;
};
}  // namespace

// Bullet wakes a sleeping body when something moving touches it. Scenery that appears, jumps or
// goes away does not move in Bullet's eyes, so the bodies around it are woken here: a cone on a
// floor that vanishes falls, and a zone placed over a resting body notices it.
void PhysicsWorld::Impl::wake_bodies_in(btVector3 low, btVector3 high,
                                        const btCollisionObject& cause) {
    const btVector3 reach(kWakeReach, kWakeReach, kWakeReach);
    WakeSleepers wake(cause);
    broadphase.aabbTest(low - reach, high + reach, wake);
}

void PhysicsWorld::Impl::wake_bodies_near(const btCollisionObject& object) {
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    wake_bodies_in(low, high, object);
}

void PhysicsWorld::Impl::forget(PhysicsObject* object) {
    // A node that leaves the world leaves its contacts without hooks: nothing is called on a
    // script that is going away.
    auto drop_triggers = [object](std::set<TriggerContact>& contacts) {
        std::erase_if(contacts, [object](const TriggerContact& c) {
            return c.trigger == object || c.body == object;
        });
    };
    drop_triggers(step_triggers);
    drop_triggers(previous_triggers);
    synced_epoch = kNeverSynced;
    std::erase_if(step_touches,
                  [object](const TouchContact& c) { return c.a == object || c.b == object; });
    std::erase_if(recent_touches, [object](const auto& item) {
        return item.first.first == object || item.first.second == object;
    });
}

void PhysicsWorld::Impl::refilter_all() {
    for (auto& object : objects) {
        if (!object->in_world) continue;
        btBroadphaseProxy* proxy = object->object->getBroadphaseHandle();
        if (proxy) broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    }
    layers_version = PhysicsLayers::version();
}

// Every node a script moved has its object put there before the world steps or is asked
// anything, near the player or not: a shuttle across the level is where it is drawn, and a race
// runs the same whether or not a window's effects look into the world between steps.
void PhysicsWorld::Impl::sync_moved() {
    if (layers_version != PhysicsLayers::version()) refilter_all();
    if (synced_epoch == SceneNode::transform_epoch()) return;
    for (auto& object : objects) {
        if (!object->in_world) continue;
        SceneNode* node = object->node.get();
        if (!node || node->transform_version() == object->synced_version) continue;
        sync_object(*object, *node);
    }
    synced_epoch = SceneNode::transform_epoch();
}

void PhysicsWorld::Impl::sync_object(PhysicsObject& object, SceneNode& node) {
    // A script moved the node: the body or shape jumps there, and what rested on it or
    // stands where it lands wakes up.
    btVector3 was_low, was_high;
    object.object->getCollisionShape()->getAabb(object.object->getWorldTransform(), was_low,
                                                was_high);
    const btTransform transform = node_transform(node) * object.body_offset;
    object.object->setWorldTransform(transform);
    auto* body = btRigidBody::upcast(object.object.get());
    if (body) {
        body->setInterpolationWorldTransform(transform);
        if (body->getMotionState()) body->getMotionState()->setWorldTransform(transform);
        body->activate();  // a kinematic body stays asleep: it only goes where it is put
    } else if (object.kind == PhysicsObject::Kind::Trigger) {
        // A zone a script carries (a bullet) is awake, so it meets the sleeping kinematic
        // bodies (shuttles) it flies into.
        object.object->activate(true);
    }
    object.synced_version = node.transform_version();
    btVector3 low, high;
    object.object->getCollisionShape()->getAabb(transform, low, high);
    const bool slides = body && body->isKinematicObject();
    if (slides && slides_within_room(object, low, high)) return;
    if (slides) {
        // Room to slide in: the broadphase finds the body's pairs within it, and the narrow
        // tests meet the body where it really is.
        const btVector3 room(kSlideRoom, kSlideRoom, kSlideRoom);
        low -= room;
        high += room;
        broadphase.setAabb(object.object->getBroadphaseHandle(), low, high, &dispatcher);
        object.room_step = step_count;
    } else {
        world.updateSingleAabb(object.object.get());
    }
    // A short slide wakes what lies along it in one look; a jump wakes what is where it left
    // and where it landed, not everything between.
    if ((low - was_low).length2() < (high - low).length2()) {
        low.setMin(was_low);
        high.setMax(was_high);
    } else {
        wake_bodies_in(was_low, was_high, *object.object);
    }
    wake_bodies_in(low, high, *object.object);
}

bool PhysicsWorld::Impl::slides_within_room(PhysicsObject& object, const btVector3& low,
                                            const btVector3& high) {
    const btBroadphaseProxy* proxy = object.object->getBroadphaseHandle();
    if (!proxy || step_count - object.room_step >= kRoomSteps) return false;
    const btVector3& room_low = proxy->m_aabbMin;
    const btVector3& room_high = proxy->m_aabbMax;
    return low.x() >= room_low.x() && low.y() >= room_low.y() && low.z() >= room_low.z() &&
           high.x() <= room_high.x() && high.y() <= room_high.y() && high.z() <= room_high.z();
}

void PhysicsWorld::Impl::sync_after_step() {
    // The bodies' new places are written to their nodes here, already in step with Bullet.
    const bool was_synced = synced_epoch == SceneNode::transform_epoch();
    for (auto& object : objects) {
        if (!object->in_world || object->kind != PhysicsObject::Kind::Body) continue;
        auto* body = btRigidBody::upcast(object->object.get());
        if (!body || body->isStaticOrKinematicObject()) continue;
        // A sleeping body has not moved since the step it fell asleep in, which was synced.
        const bool awake = body->isActive();
        if (!awake && !object->awake_at_last_sync) continue;
        object->awake_at_last_sync = awake;
        SceneNode* node = object->node.get();
        if (!node) continue;
        const btTransform transform = body->getWorldTransform() * object->body_offset.inverse();
        node->set_position_and_rotation(to_glm(transform.getOrigin()),
                                        to_glm(transform.getRotation()));
        object->synced_version = node->transform_version();
    }
    if (was_synced) synced_epoch = SceneNode::transform_epoch();
}

namespace {
void each_script(SceneNode* node, const std::function<void(Script&)>& call) {
    if (!node || !node->active_in_hierarchy()) return;
    const size_t count = node->script_count();
    for (size_t i = 0; i < count && node->active_in_hierarchy(); ++i)
        call(*node->script(i));
}

enum class Phase { Enter, Stay, Exit };

struct PendingTrigger {
    Phase phase;
    Ref<SceneNode> trigger_node;
    Ref<SceneNode> body_node;
    Ref<SceneNode> body_part;
};
struct PendingTouch {
    Ref<SceneNode> a, b;
    Collision for_a, for_b;
};
}  // namespace

void PhysicsWorld::Impl::deliver_hooks() {
    std::vector<PendingTrigger> triggers;
    for (const auto& contact : step_triggers) {
        const Phase phase = previous_triggers.contains(contact) ? Phase::Stay : Phase::Enter;
        triggers.push_back({phase, contact.trigger->node, contact.body->node, contact.body_part});
    }
    for (const auto& contact : previous_triggers)
        if (!step_triggers.contains(contact))
            triggers.push_back(
                {Phase::Exit, contact.trigger->node, contact.body->node, contact.body_part});

    ++step_count;
    std::vector<PendingTouch> touches;
    for (const auto& contact : step_touches) {
        auto [it, fresh] = recent_touches.try_emplace({contact.a, contact.b}, step_count);
        const bool had_separated = fresh || step_count - it->second > kSeparatedSteps;
        it->second = step_count;
        if (!had_separated) continue;
        const float speed = contact.speed;
        PendingTouch touch{contact.a->node, contact.b->node, {}, {}};
        touch.for_a = {contact.b->node.get(), contact.point, contact.normal, speed};
        touch.for_b = {contact.a->node.get(), contact.point, -contact.normal, speed};
        touches.push_back(touch);
    }
    previous_triggers = std::move(step_triggers);
    step_triggers.clear();
    step_touches.clear();
    std::erase_if(recent_touches,
                  [this](const auto& item) { return step_count - item.second > kSeparatedSteps; });

    // Hooks may switch nodes off or ask for destroys: each event checks its nodes again.
    for (const auto& event : triggers) {
        SceneNode* trigger = event.trigger_node.get();
        SceneNode* part = event.body_part.get();
        SceneNode* body = event.body_node.get();
        if (!trigger || !part || !body) continue;
        auto notify = [&](SceneNode* receiver, SceneNode& other) {
            each_script(receiver, [&](Script& script) {
                switch (event.phase) {
                    case Phase::Enter:
                        script.on_trigger_enter(other);
                        break;
                    case Phase::Stay:
                        script.on_trigger_stay(other);
                        break;
                    case Phase::Exit:
                        script.on_trigger_exit(other);
                        break;
                }
            });
        };
        notify(trigger, *part);
        if (event.body_part.get() && event.trigger_node.get()) notify(part, *trigger);
        if (body != part && event.body_node.get() && event.trigger_node.get())
            notify(body, *trigger);
    }
    for (auto& touch : touches) {
        SceneNode* a = touch.a.get();
        SceneNode* b = touch.b.get();
        if (!a || !b) continue;
        each_script(a, [&](Script& script) { script.on_collision_enter(touch.for_a); });
        if (touch.b.get() && touch.a.get())
            each_script(b, [&](Script& script) { script.on_collision_enter(touch.for_b); });
    }
}

// --- shapes -------------------------------------------------------------------------------------

// Builds one collider's shape at the node's world scale; mesh data is kept on the object.
static std::unique_ptr<btCollisionShape> make_shape(const Collider& collider, PhysicsObject& owner,
                                                    bool dynamic) {
    const glm::vec3 scale = world_scale_of(collider.node());
    switch (collider.shape) {
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(
                to_bt(glm::max(collider.size * scale * 0.5f, glm::vec3(0.001f))));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(0.001f, collider.radius * std::max({scale.x, scale.y, scale.z})));
        case ColliderShape::Capsule: {
            const float radius = std::max(0.001f, collider.radius * std::max(scale.x, scale.z));
            const float cylinder = std::max(0.0f, collider.height * scale.y - 2.0f * radius);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case ColliderShape::Convex:
        case ColliderShape::Mesh: {
            if (collider.shape == ColliderShape::Convex || dynamic) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const glm::vec3& p : collider.points)
                    hull->addPoint(to_bt(p * scale), false);
                hull->recalcLocalAabb();
                return hull;
            }
            auto mesh = std::make_unique<PhysicsObject::MeshData>();
            for (const glm::vec3& p : collider.points)
                mesh->vertices.push_back(to_bt(p * scale));
            mesh->indices = collider.triangles;
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(mesh->indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(mesh->vertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
            part.m_vertexStride = sizeof(btVector3);
            part.m_vertexType = PHY_FLOAT;
            mesh->array.addIndexedMesh(part, PHY_INTEGER);
            // The box around the triangles' corners, found in one pass; Bullet would otherwise
            // find the same box with six passes over every triangle.
            if (!mesh->indices.empty()) {
                btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
                btVector3 high = -low;
                for (int index : mesh->indices) {
                    low.setMin(mesh->vertices[static_cast<size_t>(index)]);
                    high.setMax(mesh->vertices[static_cast<size_t>(index)]);
                }
                mesh->array.setPremadeAabb(low, high);
            }
            auto shape = std::make_unique<btBvhTriangleMeshShape>(&mesh->array, true);
            owner.meshes.push_back(std::move(mesh));
            return shape;
        }
    }
    return nullptr;
}

// --- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>()) {
    impl_->scene = &scene;
    impl_->world.setWorldUserInfo(impl_.get());
}

PhysicsWorld::~PhysicsWorld() {
    liveness_->alive = false;
    for (auto& object : impl_->objects) {
        if (!object->in_world) continue;
        if (auto* body = btRigidBody::upcast(object->object.get()))
            impl_->world.removeRigidBody(body);
        else
            impl_->world.removeCollisionObject(object->object.get());
        object->in_world = false;
    }
    for (RigidBody* body : impl_->bodies)
        body->object_ = nullptr, body->world_ = nullptr;
    for (Collider* collider : impl_->colliders)
        collider->object_ = nullptr, collider->world_ = nullptr;
}

void PhysicsWorld::step(float seconds) {
    refresh();
    impl_->sync_moved();
    impl_->world.stepSimulation(seconds, kSubSteps, seconds / kSubSteps);
    impl_->sync_after_step();
    impl_->collect_sensor_contacts();
    impl_->deliver_hooks();
}

glm::vec3 PhysicsWorld::gravity() const {
    return to_glm(impl_->world.getGravity());
}

void PhysicsWorld::set_gravity(glm::vec3 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        Log::error("world gravity must be finite");
        return;
    }
    // Bullet hands the new pull to awake bodies only: wake the resting ones first.
    for (auto& object : impl_->objects)
        if (auto* body = btRigidBody::upcast(object->object.get())) body->activate();
    impl_->world.setGravity(to_bt(gravity));
    for (auto& object : impl_->objects)
        if (object->body && !object->body->use_gravity)
            if (auto* body = btRigidBody::upcast(object->object.get()))
                body->setGravity(btVector3(0, 0, 0));
}

size_t PhysicsWorld::object_count() const {
    refresh();
    return std::count_if(impl_->objects.begin(), impl_->objects.end(),
                         [](const auto& o) { return o->in_world; });
}

btDynamicsWorld* PhysicsWorld::bullet_world() const {
    return &impl_->world;
}

SceneNode* PhysicsWorld::node_of(const btCollisionObject* object) {
    auto* owner = object ? static_cast<PhysicsObject*>(object->getUserPointer()) : nullptr;
    return owner ? owner->node.get() : nullptr;
}

bool PhysicsWorld::is_trigger(const btCollisionObject* object) {
    auto* owner = object ? static_cast<PhysicsObject*>(object->getUserPointer()) : nullptr;
    return owner && owner->kind == PhysicsObject::Kind::Trigger;
}

int PhysicsWorld::layer_of(const btCollisionObject* object) {
    auto* owner = object ? static_cast<PhysicsObject*>(object->getUserPointer()) : nullptr;
    return owner ? owner->layer() : -1;
}

btCollisionObject* PhysicsWorld::bullet_object(const RigidBody& body) const {
    return body.object_ ? body.object_->object.get() : nullptr;
}

// Non-trigger colliders that make up a body: its node's and its descendants', down to the next
// body.
void PhysicsWorld::gather_body_colliders(SceneNode& node, RigidBody& body,
                                         std::vector<Collider*>& out) {
    if (!node.active_in_hierarchy()) return;
    if (&node != &body.node() && node.get_script<RigidBody>()) return;
    for (Collider* collider : node.get_scripts<Collider>())
        if (!collider->is_trigger && collider->is_active_and_enabled()) {
            if (collider->shape_is_valid())
                out.push_back(collider);
            else if (!collider->rejected_) {
                collider->rejected_ = true;
                Log::error("collider on '" + collider->node().name() +
                           "' has no usable shape data; it is left out");
            }
        }
    for (size_t i = 0; i < node.child_count(); ++i)
        gather_body_colliders(*node.child(i), body, out);
}

void PhysicsWorld::build(RigidBody& body) {
    auto object = std::make_unique<PhysicsObject>();
    object->kind = PhysicsObject::Kind::Body;
    object->node = &body.node();
    object->body = &body;
    object->owner_body = &body;
    body.shape_dirty_ = false;

    const bool dynamic = body.mass > 0.0f && !body.is_kinematic;
    std::vector<Collider*> colliders;
    gather_body_colliders(body.node(), body, colliders);
    auto compound = std::make_unique<btCompoundShape>();
    const btTransform body_inverse = node_transform(body.node()).inverse();
    object->body_offset.setIdentity();
    object->body_offset.setOrigin(to_bt(body.center_of_mass));
    const btTransform to_mass_centre = object->body_offset.inverse();
    for (Collider* collider : colliders) {
        auto shape = make_shape(*collider, *object, dynamic);
        if (!shape) continue;
        shape->setMargin(std::min(shape->getMargin(), 0.02f));
        btTransform local = body_inverse * node_transform(collider->node());
        btTransform centre;
        centre.setIdentity();
        centre.setOrigin(to_bt(collider->center * world_scale_of(collider->node())));
        compound->addChildShape(to_mass_centre * local * centre, shape.get());
        object->parts.push_back(Ref<SceneNode>(&collider->node()));
        object->shapes.push_back(std::move(shape));
    }

    btVector3 inertia(0, 0, 0);
    const float mass = dynamic ? body.mass : 0.0f;
    if (dynamic && compound->getNumChildShapes() > 0)
        compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    info.m_startWorldTransform = node_transform(body.node()) * object->body_offset;
    info.m_linearDamping = body.linear_damping;
    info.m_angularDamping = body.angular_damping;
    info.m_friction = colliders.empty() ? 0.6f : colliders.front()->friction;
    info.m_restitution = colliders.empty() ? 0.0f : colliders.front()->restitution;
    auto rigid = std::make_unique<btRigidBody>(info);
    if (body.is_kinematic)
        rigid->setCollisionFlags(rigid->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid->setUserPointer(object.get());
    // Fast cars: sweep a sphere so they do not tunnel through thin ramps.
    if (dynamic) {
        btVector3 centre;
        btScalar radius = 0;
        compound->getBoundingSphere(centre, radius);
        rigid->setCcdMotionThreshold(radius * 0.5f);
        rigid->setCcdSweptSphereRadius(radius * 0.4f);
    }
    object->shapes.push_back(std::move(compound));
    object->object = std::move(rigid);
    auto* bt_body = btRigidBody::upcast(object->object.get());
    impl_->world.addRigidBody(bt_body);
    object->in_world = true;
    object->synced_version = body.node().transform_version();

    body.object_ = object.get();
    impl_->objects.push_back(std::move(object));
    body.set_use_gravity(body.use_gravity);
    body.set_constraints(body.freeze_position, body.freeze_rotation);
    if (dynamic) {
        bt_body->setLinearVelocity(to_bt(body.pending_velocity_));
        bt_body->setAngularVelocity(to_bt(body.pending_angular_velocity_));
    } else {
        // Kinematic and massless bodies move only where scripts put them, like scenery: asleep
        // (Bullet never sends them to sleep itself), and bodies around them woken when they jump.
        bt_body->forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::unbuild(RigidBody& body) {
    PhysicsObject* object = body.object_;
    if (!object) return;
    if (auto* bt_body = btRigidBody::upcast(object->object.get())) {
        body.pending_velocity_ = to_glm(bt_body->getLinearVelocity());
        body.pending_angular_velocity_ = to_glm(bt_body->getAngularVelocity());
    }
    body.object_ = nullptr;
    impl_->destroy_object(object);
}

void PhysicsWorld::build(Collider& collider) {
    if (collider.object_ || collider.rejected_) return;
    if (!collider.shape_is_valid()) {
        collider.rejected_ = true;
        Log::error("collider on '" + collider.node().name() +
                   "' has no usable shape data; it is left out");
        return;
    }
    const bool trigger = collider.is_trigger;
    RigidBody* body = collider.attached_body();
    auto object = std::make_unique<PhysicsObject>();
    object->kind = trigger ? PhysicsObject::Kind::Trigger : PhysicsObject::Kind::StaticCollider;
    object->node = &collider.node();
    object->collider = &collider;
    object->owner_body = body;  // a body's own trigger moves with it and never meets it
    auto shape = make_shape(collider, *object, false);
    if (!shape) return;
    btTransform centre;
    centre.setIdentity();
    centre.setOrigin(to_bt(collider.center * world_scale_of(collider.node())));
    object->body_offset = centre;
    auto bt_object = std::make_unique<btCollisionObject>();
    bt_object->setCollisionShape(shape.get());
    bt_object->setWorldTransform(node_transform(collider.node()) * centre);
    bt_object->setFriction(collider.friction);
    bt_object->setRestitution(collider.restitution);
    if (trigger)
        bt_object->setCollisionFlags(bt_object->getCollisionFlags() |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                     btCollisionObject::CF_STATIC_OBJECT);
    else
        bt_object->setCollisionFlags(bt_object->getCollisionFlags() |
                                     btCollisionObject::CF_STATIC_OBJECT);
    // Scenery and zones are asleep, as Bullet keeps its static bodies: no bounding box refresh
    // each sub-step, and a resting body next to them costs nothing until something wakes it.
    bt_object->setActivationState(ISLAND_SLEEPING);
    bt_object->setUserPointer(object.get());
    object->shapes.push_back(std::move(shape));
    object->object = std::move(bt_object);
    impl_->world.addCollisionObject(object->object.get(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
    object->in_world = true;
    impl_->wake_bodies_near(*object->object);  // a zone or floor that appears under a sleeper
    object->synced_version = collider.node().transform_version();
    collider.object_ = object.get();
    impl_->objects.push_back(std::move(object));
}

void PhysicsWorld::unbuild(Collider& collider) {
    PhysicsObject* object = collider.object_;
    if (!object) return;
    collider.object_ = nullptr;
    impl_->destroy_object(object);
}

// --- components coming and going ---------------------------------------------------------------

void PhysicsWorld::Impl::destroy_object(PhysicsObject* object) {
    if (object->in_world) {
        wake_bodies_near(*object->object);  // what rested on it falls
        if (auto* body = btRigidBody::upcast(object->object.get()))
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(object->object.get());
        object->in_world = false;
    }
    forget(object);
    std::erase_if(objects, [object](const auto& owned) { return owned.get() == object; });
}

void PhysicsWorld::add(RigidBody& body) {
    if (impl_->body_is_awake(&body)) return;
    impl_->bodies.push_back(&body);
    body.world_ = this;
    body.shape_dirty_ = true;
    impl_->dirty = true;
    impl_->synced_epoch = Impl::kNeverSynced;
}

void PhysicsWorld::remove(RigidBody& body) {
    unbuild(body);
    std::erase(impl_->bodies, &body);
    body.world_ = nullptr;
    impl_->dirty = true;  // its colliders may stand on their own now
    impl_->synced_epoch = Impl::kNeverSynced;
}

void PhysicsWorld::add(Collider& collider) {
    if (std::find(impl_->colliders.begin(), impl_->colliders.end(), &collider) !=
        impl_->colliders.end())
        return;
    impl_->colliders.push_back(&collider);
    collider.world_ = this;
    if (RigidBody* body = collider.attached_body()) body->mark_shape_dirty();
    impl_->dirty = true;
    impl_->synced_epoch = Impl::kNeverSynced;
}

void PhysicsWorld::remove(Collider& collider) {
    unbuild(collider);
    std::erase(impl_->colliders, &collider);
    collider.world_ = nullptr;
    if (RigidBody* body = collider.attached_body()) body->mark_shape_dirty();
    impl_->dirty = true;
    impl_->synced_epoch = Impl::kNeverSynced;
}

void PhysicsWorld::refresh() const {
    bool any_body_dirty = false;
    for (RigidBody* body : impl_->bodies)
        any_body_dirty |= body->shape_dirty_;
    if (!impl_->dirty && !any_body_dirty) return;
    auto* self = const_cast<PhysicsWorld*>(this);
    // Bodies first: a collider belongs to a body that is awake, else it stands alone.
    for (RigidBody* body : impl_->bodies) {
        if (!body->shape_dirty_ && body->object_) continue;
        self->unbuild(*body);
        self->build(*body);
    }
    for (Collider* collider : impl_->colliders) {
        const bool alone = collider->is_trigger || !impl_->body_is_awake(collider->attached_body());
        if (alone && !collider->object_) self->build(*collider);
        if (!alone && collider->object_) self->unbuild(*collider);
    }
    // After the scenery around them: what is built next to a body wakes it.
    for (RigidBody* body : impl_->bodies) {
        if (!body->start_asleep || body->put_to_sleep_ || !body->object_) continue;
        body->put_to_sleep_ = true;
        auto* bt_body = btRigidBody::upcast(body->object_->object.get());
        if (!bt_body || bt_body->isStaticOrKinematicObject()) continue;
        bt_body->setLinearVelocity(btVector3(0, 0, 0));
        bt_body->setAngularVelocity(btVector3(0, 0, 0));
        bt_body->forceActivationState(ISLAND_SLEEPING);
        // Bullet wakes a sleeper that has not been still for its full time on the next step.
        bt_body->setDeactivationTime(gDeactivationTime);
    }
    impl_->dirty = false;
}

// --- raycasts -----------------------------------------------------------------------------------

namespace {
struct MaskedClosestRay : btCollisionWorld::ClosestRayResultCallback {
    MaskedClosestRay(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* owner = static_cast<PhysicsObject*>(object->getUserPointer());
        if (!owner) return false;
        if (owner->kind == PhysicsObject::Kind::Trigger && !triggers) return false;
        if ((layer_bit(owner->layer()) & mask) == 0) return false;
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        // Roads and ramps are boxes: tested here exactly, since Bullet's convex ray test drifts
        // by centimetres on a long box and misses it far from its centre.
        auto& self = const_cast<MaskedClosestRay&>(*this);
        if (take_exact_box_hit(self, *object)) self.part = -1;
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normal_in_world) override {
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
    }
    LayerMask mask;
    bool triggers;
    int part = -1;
};
}  // namespace

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                           RaycastHit& hit, LayerMask mask, bool hit_triggers) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(max_distance > 0.0f) || !std::isfinite(length)) return false;
    const glm::vec3 unit = direction / length;
    const float reach = std::min(max_distance, 1.0e5f);
    const btVector3 from = to_bt(origin), to = to_bt(origin + unit * reach);
    refresh();
    impl_->sync_moved();  // what a script moved since the last step is found where it is
    MaskedClosestRay callback(from, to, mask, hit_triggers);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    auto* owner = static_cast<PhysicsObject*>(callback.m_collisionObject->getUserPointer());
    hit.node = owner->kind == PhysicsObject::Kind::Body ? owner->part_node(callback.part)
                                                        : owner->node.get();
    hit.collider = hit.node ? hit.node->get_script<Collider>() : nullptr;
    hit.point = to_glm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(to_glm(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * reach;
    return true;
}

// --- ball queries -------------------------------------------------------------------------------

namespace {
// Solid colliders only, and none from the ignored subtree (the car the camera follows).
bool counts_as_solid(const btCollisionObject* object, const SceneNode* ignore) {
    auto* owner = static_cast<PhysicsObject*>(object->getUserPointer());
    if (!owner || owner->kind == PhysicsObject::Kind::Trigger) return false;
    const SceneNode* node = owner->node.get();
    if (!node) return false;
    return !ignore || (node != ignore && !node->is_descendant_of(ignore));
}

struct SolidSweep : btCollisionWorld::ClosestConvexResultCallback {
    SolidSweep(const btVector3& from, const btVector3& to, const SceneNode* ignore)
        : ClosestConvexResultCallback(from, to), ignore(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return counts_as_solid(static_cast<btCollisionObject*>(proxy->m_clientObject), ignore);
    }
    const SceneNode* ignore;
};

struct SolidTouch : btCollisionWorld::ContactResultCallback {
    SolidTouch(const btCollisionObject* probe, const SceneNode* ignore)
        : probe(probe), ignore(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return object != probe && counts_as_solid(object, ignore);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0.0f) return 0.0f;
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        if (!found) found = PhysicsWorld::node_of(other);
        return 0.0f;
    }
    const btCollisionObject* probe;
    const SceneNode* ignore;
    SceneNode* found = nullptr;
};

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

float PhysicsWorld::sphere_cast(glm::vec3 from, glm::vec3 to, float radius,
                                const SceneNode* ignore) const {
    if (!finite(from) || !finite(to) || !(radius > 0.0f) || glm::length(to - from) < 1e-5f)
        return 1.0f;
    refresh();
    impl_->sync_moved();
    btSphereShape ball(radius);
    btTransform start = btTransform::getIdentity(), end = btTransform::getIdentity();
    start.setOrigin(to_bt(from));
    end.setOrigin(to_bt(to));
    SolidSweep callback(start.getOrigin(), end.getOrigin(), ignore);
    impl_->world.convexSweepTest(&ball, start, end, callback);
    return callback.hasHit() ? std::clamp(float(callback.m_closestHitFraction), 0.0f, 1.0f) : 1.0f;
}

SceneNode* PhysicsWorld::solid_at(glm::vec3 point, float radius, const SceneNode* ignore) const {
    if (!finite(point) || !(radius > 0.0f)) return nullptr;
    refresh();
    impl_->sync_moved();
    btSphereShape ball(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    btTransform at = btTransform::getIdentity();
    at.setOrigin(to_bt(point));
    probe.setWorldTransform(at);
    SolidTouch callback(&probe, ignore);
    impl_->world.contactTest(&probe, callback);
    return callback.found;
}

// --- shorthands ---------------------------------------------------------------------------------

PhysicsWorld& physics_world() {
    return engine().active_scene().physics();
}

bool raycast(glm::vec3 origin, glm::vec3 direction, float max_distance, RaycastHit& hit,
             LayerMask mask) {
    return physics_world().raycast(origin, direction, max_distance, hit, mask);
}
glm::vec3 physics_gravity() {
    return physics_world().gravity();
}
void set_physics_gravity(glm::vec3 gravity) {
    physics_world().set_gravity(gravity);
}

}  // namespace vk
