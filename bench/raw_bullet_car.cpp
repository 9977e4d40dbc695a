/*
 * Builds a car on Bullet's btRaycastVehicle and applies its throttle, brake and ground forces. The
 * constructor puts the chassis into the world at once and add_vehicle registers the wheels' action
 * later. drive belongs before each 20 ms simulation step, because the body forces it applies last
 * through that step's sub-steps and are then cleared. The body's origin is the centre of mass
 * while callers speak of the car root, so the constructor, move_to and position all convert
 * through com.
 */
#include "bench/raw_bullet_car.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/exact_ray.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/bullet_wheel.h"

namespace vk {

namespace {
// What build_car and the controller put on every car; the values mirror build_car.cpp and
// vehicle_controller.cpp.
constexpr float kChassisFriction = 0.5f;        // the body box's friction
constexpr float kChassisAngularDamping = 0.1f;  // the car's RigidBody
constexpr float kBodyMarginCap = 0.02f;         // the world's cap on a body shape's margin
constexpr float kGravity = 9.81f;
constexpr float kBrakeNewtons = 20.0f;       // per wheel, per unit of brake_force
constexpr float kMovingSpeed = 1.0f;         // m/s: rolling back faster than this, gas brakes
constexpr float kDrag = 0.3f;                // newtons of air drag per (m/s)^2
constexpr float kDownforce = 0.00016f;       // g per (m/s)^2 on the wheels
constexpr float kAntiRoll = 2.0f;            // g of correction per unit of compression difference
constexpr float kMaxSuspensionForce = 6.0f;  // g per wheel
constexpr float kStep = 0.02f;

struct ExactGroundRay : btCollisionWorld::ClosestRayResultCallback {
    ExactGroundRay(const btVector3& from, const btVector3& to, const btCollisionObject* car)
        : ClosestRayResultCallback(from, to), car(car) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == car || !object->hasContactResponse()) return false;
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        // A box is tested right here and then refused, so Bullet does not test it a second time;
        // other shapes go on to Bullet's own ray test. The cast is needed because Bullet declares
        // this filter const, yet the hit has to be recorded in the callback.
        take_exact_box_hit(const_cast<ExactGroundRay&>(*this), *object);
        return false;
    }
    const btCollisionObject* car;
};
}  // namespace

void* ExactGroundRaycaster::castRay(const btVector3& from, const btVector3& to,
                                    btVehicleRaycasterResult& result) {
    ExactGroundRay ray(from, to, car_);
    world_.rayTest(from, to, ray);
    return vehicle_ray_result(ray, result);
}

// Members initialise in the order the struct declares them, so com and box already read the
// sanitized handling.
RawCar::RawCar(btDynamicsWorld& world, const CarHandling& wanted, glm::vec3 at,
               btQuaternion rotation)
    : handling(sanitized(wanted)),
      com(to_bt(handling.center_of_mass)),
      box(to_bt(handling.body_size * 0.5f)),
      world(&world) {
    box.setMargin(std::min(box.getMargin(), kBodyMarginCap));
    // The box is centred on the car root, so it sits at -com from the body's origin. With com =
    // (0, -0.3, 0) the box is 0.3 m above that origin, and the start transform below lowers the
    // body by the same 0.3 m, which leaves the box on the root.
    shape.addChildShape(btTransform(btQuaternion::getIdentity(), -com), &box);
    btVector3 inertia(0, 0, 0);
    shape.calculateLocalInertia(handling.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(handling.mass, nullptr, &shape, inertia);
    const btTransform root(rotation, to_bt(at));
    info.m_startWorldTransform = root * btTransform(btQuaternion::getIdentity(), com);
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = kChassisAngularDamping;
    info.m_friction = kChassisFriction;
    info.m_restitution = 0.0f;
    body = std::make_unique<btRigidBody>(info);
    body->setActivationState(DISABLE_DEACTIVATION);
    btVector3 centre;
    btScalar radius = 0;
    shape.getBoundingSphere(centre, radius);
    // Moving further than half the bounding radius in one sub-step turns on the swept test,
    // against tunnelling: with a radius of 2 m, more than 1 m of motion sweeps a 0.8 m sphere.
    body->setCcdMotionThreshold(radius * 0.5f);
    body->setCcdSweptSphereRadius(radius * 0.4f);
    world.addRigidBody(body.get());

    raycaster = std::make_unique<ExactGroundRaycaster>(world, body.get());
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);  // right +X, up +Y, forward +Z
    for (const WheelSettings& w : handling.wheels) {
        tuning.m_suspensionStiffness = handling.suspension_stiffness;
        tuning.m_suspensionCompression = handling.damping_compression;
        tuning.m_suspensionDamping = handling.damping_relaxation;
        tuning.m_maxSuspensionTravelCm = w.suspension_rest * 100.0f;
        tuning.m_frictionSlip = handling.grip;
        tuning.m_maxSuspensionForce = handling.mass * kGravity * kMaxSuspensionForce;
        // The ray starts one rest length above the wheel's place, so a wheel hanging at full
        // length is exactly at w.position. Connection points are relative to the centre of mass,
        // hence the -com.
        const btVector3 mount = to_bt(w.position + glm::vec3(0, w.suspension_rest, 0)) - com;
        btWheelInfo& wheel = vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               w.suspension_rest, w.radius, tuning, w.steered);
        start_hanging_free(wheel);
        wheel.m_rollInfluence = handling.roll_influence;
    }
    vehicle->resetSuspension();
    for (int w = 0; w < vehicle->getNumWheels(); ++w)
        vehicle->updateWheelTransform(w, false);
}

void RawCar::add_vehicle() {
    world->addAction(vehicle.get());
}

// Both must leave the world while they still exist, since Bullet holds plain pointers to them.
RawCar::~RawCar() {
    world->removeAction(vehicle.get());
    world->removeRigidBody(body.get());
}

void RawCar::drive() {
    btRigidBody& chassis = *body;
    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    const btVector3 up = basis * btVector3(0, 1, 0);
    const btVector3 velocity = chassis.getLinearVelocity();
    const float forward = velocity.dot(basis * btVector3(0, 0, 1));
    const float speed = std::abs(forward) * handling.speed_factor;
    const float top = std::max(1.0f, handling.top_speed_kmh);
    const bool rolling_back = forward < -kMovingSpeed;
    // Pull fades with the cube of speed: at half the top speed 1 - 0.125 leaves 87.5% of it, and
    // from the top speed on the clamp holds it at zero instead of letting it turn into braking.
    const float force =
        rolling_back ? 0.0f
                     : handling.engine_force * std::max(0.0f, 1.0f - std::pow(speed / top, 3.0f));
    const float brake = rolling_back ? 1.0f : 0.0f;
    int driven = 0;
    for (const WheelSettings& w : handling.wheels)
        driven += w.driven ? 1 : 0;
    const float sub_step = kStep / PhysicsWorld::kSubSteps;
    int grounded = 0;
    for (int w = 0; w < 4; ++w) {
        vehicle->applyEngineForce(handling.wheels[w].driven ? force / driven : 0.0f, w);
        // Bullet takes the brake as the largest impulse per sub-step, not as a force, so newtons
        // are multiplied by the sub-step's length. A different step length needs kStep changed
        // too.
        vehicle->setBrake(handling.brake_force * brake * kBrakeNewtons * sub_step, w);
        vehicle->setSteeringValue(0.0f, w);
        grounded += vehicle->getWheelInfo(w).m_raycastInfo.m_isInContact ? 1 : 0;
    }
    // Contacts come from the previous step's rays. With no wheel down only the spin is damped,
    // with one nothing more is applied, and from two up the ground forces below act.
    if (grounded == 0) {
        damp_air_spin(chassis);
        return;
    }
    if (grounded < 2) return;
    const float mass = handling.mass;
    const float v = velocity.length();
    chassis.applyCentralForce(-up * (mass * kGravity * kDownforce * v * v));
    chassis.applyCentralForce(-velocity * (kDrag * v));
    // Wheels are taken in left and right pairs, 0 with 1 and 2 with 3. The more compressed side is
    // pushed up and the other down by the same amount, so the car gets a roll torque but no net
    // lift: compressions of 0.6 and 0.4 give 0.2 of the car's weight on each side.
    for (int left : {0, 2}) {
        const int right = left + 1;
        const float difference = compression(left) - compression(right);
        const btVector3 push = up * (difference * mass * kGravity * kAntiRoll * 0.5f);
        chassis.applyForce(push, basis * vehicle->getWheelInfo(left).m_chassisConnectionPointCS);
        chassis.applyForce(-push, basis * vehicle->getWheelInfo(right).m_chassisConnectionPointCS);
    }
}

float RawCar::compression(int w) const {
    const float travel = std::max(0.001f, handling.wheels[w].suspension_rest);
    const float c = 1.0f - vehicle->getWheelInfo(w).m_raycastInfo.m_suspensionLength / travel;
    return std::clamp(c, 0.0f, 1.0f);
}

// Rotation and velocities stay as they are. The broadphase box is refreshed by hand so that it
// matches the new place at once.
void RawCar::move_to(glm::vec3 at) {
    btTransform frame = body->getWorldTransform();
    frame.setOrigin(to_bt(at) + frame.getBasis() * com);
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    world->updateSingleAabb(body.get());
}

glm::vec3 RawCar::position() const {
    const btTransform& frame = body->getWorldTransform();
    const btVector3 at = frame.getOrigin() - frame.getBasis() * com;
    return {at.x(), at.y(), at.z()};
}

float RawCar::kmh() const {
    return body->getLinearVelocity().length() * handling.speed_factor;
}

}  // namespace vk
