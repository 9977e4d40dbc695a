/*
 * Copies the objects with contact response from a running physics world into a separate Bullet
 * world and drives a RawCar through it. The constructor works in order: world settings, chassis,
 * objects, then the vehicle. After that, step() applies the car's forces, advances the world and
 * calls restart_lap() when a lap is over. Bullet keeps raw pointers, so shapes_, meshes_ and
 * objects_ own what world_ refers to.
 */
#include "bench/raw_level_world.h"

#include "engine/physics/physics_world.h"
#include "engine/scene_node.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {

namespace {
constexpr float kStep = 0.02f;
constexpr int kLapSteps = 2000;   // forty seconds, about a race of level 1
constexpr float kFellBelow = -5;  // metres: under level 1's lowest road, off the course
}  // namespace

// Returns a new shape owned by the caller, or null with `error` set. What the result points to is
// stored here instead: compound children in shapes_, triangle data in meshes_.
std::unique_ptr<btCollisionShape> RawLevelWorld::copy_shape(const btCollisionShape& shape,
                                                            std::string& error) {
    std::unique_ptr<btCollisionShape> copy;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            // btBoxShape takes the margin off the size it is given, so it needs the full outer
            // size: a half extent of 1.0 with a margin of 0.04 is stored as 0.96.
            copy = std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin());
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            copy = std::make_unique<btSphereShape>(
                static_cast<const btSphereShape&>(shape).getRadius());
            break;
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            const auto& hull = static_cast<const btConvexHullShape&>(shape);
            auto points = std::make_unique<btConvexHullShape>();
            for (int i = 0; i < hull.getNumPoints(); ++i)
                points->addPoint(hull.getUnscaledPoints()[i], false);
            // Adding points with `false` leaves the bounds alone, so they are computed once here;
            // without this the hull would keep stale bounds.
            points->recalcLocalAabb();
            copy = std::move(points);
            break;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            auto parts = std::make_unique<btCompoundShape>();
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                std::unique_ptr<btCollisionShape> child =
                    copy_shape(*compound.getChildShape(i), error);
                if (!child) return nullptr;
                parts->addChildShape(compound.getChildTransform(i), child.get());
                shapes_.push_back(std::move(child));
            }
            copy = std::move(parts);
            break;
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            // A track's road and rails: their triangles, copied, as the race's world goes first.
            struct Copier : btInternalTriangleIndexCallback {
                btTriangleMesh* out = nullptr;
                void internalProcessTriangleIndex(btVector3* t, int, int) override {
                    out->addTriangle(t[0], t[1], t[2]);
                }
            } copier;
            auto triangles = std::make_unique<btTriangleMesh>();
            copier.out = triangles.get();
            const btVector3 everywhere(1e9f, 1e9f, 1e9f);
            static_cast<const btBvhTriangleMeshShape&>(shape)
                .getMeshInterface()
                ->InternalProcessAllTriangles(&copier, -everywhere, everywhere);
            copy = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
            // The mesh shape reads these triangles as long as it lives. meshes_ is declared before
            // shapes_, so it is destroyed after it.
            meshes_.push_back(std::move(triangles));
            break;
        }
        default:
            error = std::string("no copy for a ") + shape.getName() + " shape";
            return nullptr;
    }
    copy->setMargin(shape.getMargin());
    return copy;
}

RawLevelWorld::RawLevelWorld(const PhysicsWorld& physics, const VehicleController& car,
                             std::string& error) {
    world_.setGravity(physics.bullet_world()->getGravity());
    world_.getSolverInfo().m_splitImpulse = 1;
    // Split impulse pushes overlapping bodies apart without adding to their velocity. A threshold
    // of 0 covers shallow overlaps too, which Bullet's default of -0.04 leaves out.
    world_.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;

    const SceneNode& root = car.node();
    const glm::quat r = root.rotation();
    start_ = btTransform(btQuaternion(r.x, r.y, r.z, r.w), to_bt(root.position()));
    car_ = std::make_unique<RawCar>(world_, car.handling, root.position(), start_.getRotation());

    const btCollisionObjectArray& all = physics.bullet_world()->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject& object = *all[i];
        if (!object.hasContactResponse()) continue;  // zones and sensors
        const btRigidBody* body = btRigidBody::upcast(&object);
        // Bodies with zero inverse mass take the scenery branch, at the pose they have now; the
        // test also keeps the mass division below from dividing by zero.
        const bool moves = body && body->getInvMass() > 0.0f;
        if (moves && PhysicsWorld::node_of(&object) == &root) continue;  // the car, made above
        std::unique_ptr<btCollisionShape> shape = copy_shape(*object.getCollisionShape(), error);
        // Stops with the objects copied so far and before add_vehicle(), so the caller has to look
        // at `error` before calling step().
        if (!shape) return;
        std::unique_ptr<btCollisionObject> copy;
        if (moves) {
            // A prop that can be knocked about: a body left to Bullet's own sleeping.
            btVector3 inertia(0, 0, 0);
            const btScalar mass = 1.0f / body->getInvMass();
            shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform = object.getWorldTransform();
            info.m_friction = object.getFriction();
            info.m_restitution = object.getRestitution();
            info.m_linearDamping = body->getLinearDamping();
            info.m_angularDamping = body->getAngularDamping();
            auto prop = std::make_unique<btRigidBody>(info);
            world_.addRigidBody(prop.get());
            copy = std::move(prop);
        } else {
            // Scenery: a static object, asleep from the start as Bullet keeps static bodies.
            copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(shape.get());
            copy->setWorldTransform(object.getWorldTransform());
            copy->setFriction(object.getFriction());
            copy->setRestitution(object.getRestitution());
            copy->setCollisionFlags(copy->getCollisionFlags() |
                                    btCollisionObject::CF_STATIC_OBJECT);
            copy->setActivationState(ISLAND_SLEEPING);
            world_.addCollisionObject(
                copy.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(copy));
    }
    // From here Bullet refreshes the bounds of active objects alone, so sleeping scenery costs no
    // update in each step.
    world_.setForceUpdateAllAabbs(false);
    car_->add_vehicle();
}

// Members die in reverse order of declaration, objects_ before world_, so the objects are taken
// out of the world by hand first; otherwise world_ would be torn down holding dangling pointers.
RawLevelWorld::~RawLevelWorld() {
    car_.reset();
    for (auto& object : objects_) {
        if (auto* body = btRigidBody::upcast(object.get()))
            world_.removeRigidBody(body);
        else
            world_.removeCollisionObject(object.get());
    }
}

void RawLevelWorld::restart_lap() {
    btRigidBody& body = *car_->body;
    // start_ is the root's frame, but the body sits at the centre of mass: with an unrotated root
    // at (0, 1, 0) and com (0, 0.5, 0), the body goes to (0, 1.5, 0).
    const btTransform frame = start_ * btTransform(btQuaternion::getIdentity(), car_->com);
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    car_->vehicle->resetSuspension();
    // The body has jumped, and the world no longer updates bounds for inactive bodies, so its box
    // is moved along with it.
    world_.updateSingleAabb(&body);
    lap_steps_ = 0;
}

void RawLevelWorld::step() {
    // The forces have to be applied before the world advances, so that this step's sub-steps use
    // them.
    car_->drive();
    world_.stepSimulation(kStep, PhysicsWorld::kSubSteps, kStep / PhysicsWorld::kSubSteps);
    if (++lap_steps_ >= kLapSteps || car_->position().y < kFellBelow) restart_lap();
}

}  // namespace vk
