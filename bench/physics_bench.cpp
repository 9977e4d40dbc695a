// The cost of one 50 Hz physics step with 1, 20 and 100 cars cruising on the ground: through our
// engine (scripts, the controller's inputs, node sync, contact hooks), and through a Bullet world
// built by hand as the same world — the same ground box, the same cars and wheels, the same ground
// rays, the same forces, the same four sub-steps. The ratio is the price of the engine layer.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/exact_ray.h"
#include "engine/physics/physics_world.h"
#include "engine/scene_node.h"
#include "engine/vehicle/bullet_wheel.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {
namespace {

constexpr float kStep = 0.02f;
// Cars in a grid, 6 m apart across and 10 m along, all driving straight ahead.
glm::vec3 grid_position(int index) {
    return {static_cast<float>(index % 10) * 6.0f - 27.0f, 0.8f,
            static_cast<float>(index / 10) * 10.0f};
}

constexpr int kWarmUpSteps = 100;    // the cars settle and get going before timing
constexpr int kStepsPerLap = 1000;   // then they go back to the start line (untimed)
constexpr float kCruiseKmh = 60.0f;  // both worlds hold this speed, so they do the same work

// The road: one long box on the Ground layer, its top face at y = 0.
const glm::vec3 kGroundSize{4000.0f, 1.0f, 4000.0f};
const glm::vec3 kGroundPosition{0.0f, -0.5f, 0.0f};
constexpr float kGroundFriction = 0.6f;  // a Collider's default

CarHandling cruiser() {
    CarHandling handling;
    handling.top_speed_kmh = kCruiseKmh;
    handling.engine_start_delay = 0;  // drives from the first step, like the hand-built cars
    return handling;
}

// Our cars on the engine's world.
struct EngineWorld {
    Engine engine{{.fixed_step = true}};
    std::vector<VehicleController*> cars;
    explicit EngineWorld(int count);
    void step() { engine.step_frame(kStep); }  // exactly one physics step a frame
    void back_to_start() {
        for (size_t i = 0; i < cars.size(); ++i)
            cars[i]->node().set_position(grid_position(static_cast<int>(i)));
    }
    glm::vec3 car_position(size_t i) const { return cars[i]->node().position(); }
    float car_kmh(size_t i) const { return cars[i]->speed(); }
};

EngineWorld::EngineWorld(int count) {
    SceneNode* road = engine.create_node("road");
    road->set_layer(layers::Ground);
    road->set_position(kGroundPosition);
    auto* ground = road->add_script<Collider>();
    ground->size = kGroundSize;
    ground->friction = kGroundFriction;
    for (int i = 0; i < count; ++i) {
        SceneNode* root = engine.create_node("car");
        root->set_position(grid_position(i));
        build_car(*root, cruiser());
        auto* c = root->get_script<VehicleController>();
        c->switch_engine(true);
        c->gas_input = 1;
        cars.push_back(c);
    }
    // The first frame starts the scripts and builds the bodies, then the vehicles, in its physics
    // step; the cars drive from the next step on, as the raw world's do from its first.
    engine.step_frame(kStep);
}

// --- the same world in plain Bullet -------------------------------------------------------------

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

btVector3 to_bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}

// The wheels' ground rays with the same exact box test as the engine's raycaster; the raw world
// has no layers or triggers to skip, only the car itself.
struct ExactGroundRay : btCollisionWorld::ClosestRayResultCallback {
    ExactGroundRay(const btVector3& from, const btVector3& to, const btCollisionObject* car)
        : ClosestRayResultCallback(from, to), car(car) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == car || !object->hasContactResponse()) return false;
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        auto& self = const_cast<ExactGroundRay&>(*this);
        btScalar fraction;
        btVector3 normal;
        const auto& box = *static_cast<const btBoxShape*>(object->getCollisionShape());
        if (ray_hits_box(*object, box, m_rayFromWorld, m_rayToWorld, fraction, normal) &&
            fraction < m_closestHitFraction) {
            self.m_closestHitFraction = fraction;
            self.m_collisionObject = object;
            self.m_hitNormalWorld = normal;
            self.m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
        }
        return false;
    }
    const btCollisionObject* car;
};

class ExactGroundRaycaster : public btVehicleRaycaster {
public:
    ExactGroundRaycaster(btDynamicsWorld& world, const btCollisionObject* car)
        : world_(world), car_(car) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        ExactGroundRay ray(from, to, car_);
        world_.rayTest(from, to, ray);
        return vehicle_ray_result(ray, result);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject* car_;
};

struct RawCar {
    btBoxShape box;
    btCompoundShape shape;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<ExactGroundRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    explicit RawCar(btVector3 half_extents) : box(half_extents) {}
};

struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape ground_shape{to_bt(kGroundSize * 0.5f)};
    btCollisionObject ground;  // static scenery, as a Collider without a body is
    const CarHandling handling = sanitized(cruiser());
    const btVector3 com = to_bt(handling.center_of_mass);
    std::vector<std::unique_ptr<RawCar>> cars;

    explicit RawWorld(int count) {
        world.setGravity(btVector3(0, -kGravity, 0));
        world.getSolverInfo().m_splitImpulse = 1;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        // Bodies first, then the scenery, as the engine's world builds them.
        for (int i = 0; i < count; ++i)
            cars.push_back(make_car(grid_position(i)));
        ground.setCollisionShape(&ground_shape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(kGroundPosition)));
        ground.setFriction(kGroundFriction);
        ground.setRestitution(0.0f);
        ground.setCollisionFlags(ground.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&ground, btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        // The vehicles join the world in the first step, after every body is in.
        for (auto& car : cars)
            world.addAction(car->vehicle.get());
    }

    std::unique_ptr<RawCar> make_car(glm::vec3 at) {
        auto car = std::make_unique<RawCar>(to_bt(handling.body_size * 0.5f));
        car->box.setMargin(std::min(car->box.getMargin(), kBodyMarginCap));
        // The chassis frame sits at the centre of mass; the box is offset from it.
        car->shape.addChildShape(btTransform(btQuaternion::getIdentity(), -com), &car->box);
        btVector3 inertia(0, 0, 0);
        car->shape.calculateLocalInertia(handling.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(handling.mass, nullptr, &car->shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), to_bt(at) + com);
        info.m_linearDamping = 0.0f;
        info.m_angularDamping = kChassisAngularDamping;
        info.m_friction = kChassisFriction;
        info.m_restitution = 0.0f;
        car->body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *car->body;
        body.setActivationState(DISABLE_DEACTIVATION);
        btVector3 centre;
        btScalar radius = 0;
        car->shape.getBoundingSphere(centre, radius);
        body.setCcdMotionThreshold(radius * 0.5f);
        body.setCcdSweptSphereRadius(radius * 0.4f);
        world.addRigidBody(&body);

        car->raycaster = std::make_unique<ExactGroundRaycaster>(world, &body);
        btRaycastVehicle::btVehicleTuning tuning;
        car->vehicle = std::make_unique<btRaycastVehicle>(tuning, &body, car->raycaster.get());
        btRaycastVehicle& vehicle = *car->vehicle;
        vehicle.setCoordinateSystem(0, 1, 2);  // right +X, up +Y, forward +Z
        for (const WheelSettings& w : handling.wheels) {
            tuning.m_suspensionStiffness = handling.suspension_stiffness;
            tuning.m_suspensionCompression = handling.damping_compression;
            tuning.m_suspensionDamping = handling.damping_relaxation;
            tuning.m_maxSuspensionTravelCm = w.suspension_rest * 100.0f;
            tuning.m_frictionSlip = handling.grip;
            tuning.m_maxSuspensionForce = handling.mass * kGravity * kMaxSuspensionForce;
            const btVector3 mount = to_bt(w.position + glm::vec3(0, w.suspension_rest, 0)) - com;
            btWheelInfo& wheel = vehicle.addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                  w.suspension_rest, w.radius, tuning, w.steered);
            start_hanging_free(wheel);
            wheel.m_rollInfluence = handling.roll_influence;
        }
        vehicle.resetSuspension();
        for (int w = 0; w < vehicle.getNumWheels(); ++w)
            vehicle.updateWheelTransform(w, false);
        return car;
    }

    ~RawWorld() {
        for (auto& car : cars) {
            world.removeAction(car->vehicle.get());
            world.removeRigidBody(car->body.get());
        }
        world.removeCollisionObject(&ground);
    }

    // The controller's work with the gas held and the wheel straight: the drive force fading
    // towards the top speed, then downforce, drag and anti-roll on the ground (or the pitch and
    // roll spin dying away in the air).
    void drive(RawCar& car) {
        btRigidBody& chassis = *car.body;
        btRaycastVehicle& vehicle = *car.vehicle;
        const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
        const btVector3 up = basis * btVector3(0, 1, 0);
        const btVector3 velocity = chassis.getLinearVelocity();
        const float forward = velocity.dot(basis * btVector3(0, 0, 1));
        const float kmh = std::abs(forward) * handling.speed_factor;
        const float top = std::max(1.0f, handling.top_speed_kmh);
        const bool rolling_back = forward < -kMovingSpeed;
        const float force =
            rolling_back ? 0.0f
                         : handling.engine_force *
                               std::max(0.0f, 1.0f - std::pow(kmh / top, 3.0f));
        const float brake = rolling_back ? 1.0f : 0.0f;
        int driven = 0;
        for (const WheelSettings& w : handling.wheels)
            driven += w.driven ? 1 : 0;
        const float sub_step = kStep / PhysicsWorld::kSubSteps;
        int grounded = 0;
        for (int w = 0; w < 4; ++w) {
            vehicle.applyEngineForce(handling.wheels[w].driven ? force / driven : 0.0f, w);
            vehicle.setBrake(handling.brake_force * brake * kBrakeNewtons * sub_step, w);
            vehicle.setSteeringValue(0.0f, w);
            grounded += vehicle.getWheelInfo(w).m_raycastInfo.m_isInContact ? 1 : 0;
        }
        if (grounded == 0) {
            damp_air_spin(chassis);
            return;
        }
        if (grounded < 2) return;
        const float mass = handling.mass;
        const float v = velocity.length();
        chassis.applyCentralForce(-up * (mass * kGravity * kDownforce * v * v));
        chassis.applyCentralForce(-velocity * (kDrag * v));
        for (int left : {0, 2}) {
            const int right = left + 1;
            const float difference = compression(vehicle, left) - compression(vehicle, right);
            const btVector3 push = up * (difference * mass * kGravity * kAntiRoll * 0.5f);
            chassis.applyForce(push, basis * vehicle.getWheelInfo(left).m_chassisConnectionPointCS);
            chassis.applyForce(-push,
                               basis * vehicle.getWheelInfo(right).m_chassisConnectionPointCS);
        }
    }
    float compression(const btRaycastVehicle& vehicle, int w) const {
        const float travel = std::max(0.001f, handling.wheels[w].suspension_rest);
        const float c = 1.0f - vehicle.getWheelInfo(w).m_raycastInfo.m_suspensionLength / travel;
        return std::clamp(c, 0.0f, 1.0f);
    }

    void step() {
        for (auto& car : cars)
            drive(*car);
        world.stepSimulation(kStep, PhysicsWorld::kSubSteps, kStep / PhysicsWorld::kSubSteps);
    }
    void back_to_start() {
        for (size_t i = 0; i < cars.size(); ++i) {
            btRigidBody& body = *cars[i]->body;
            btTransform frame = body.getWorldTransform();
            frame.setOrigin(to_bt(grid_position(static_cast<int>(i))) + frame.getBasis() * com);
            body.setWorldTransform(frame);
            body.setInterpolationWorldTransform(frame);
            world.updateSingleAabb(&body);
        }
    }
    glm::vec3 car_position(size_t i) const {
        const btTransform& frame = cars[i]->body->getWorldTransform();
        const btVector3 at = frame.getOrigin() - frame.getBasis() * com;
        return {at.x(), at.y(), at.z()};
    }
    float car_kmh(size_t i) const {
        return cars[i]->body->getLinearVelocity().length() * handling.speed_factor;
    }
};

// --- the benchmarks -----------------------------------------------------------------------------

template <typename World>
void run_laps(benchmark::State& state, World& world) {
    for (int i = 0; i < kWarmUpSteps; ++i)
        world.step();
    int steps = 0;
    for (auto _ : state) {
        world.step();
        if (++steps % kStepsPerLap == 0) {
            state.PauseTiming();
            world.back_to_start();
            state.ResumeTiming();
        }
    }
    state.counters["cars"] = static_cast<double>(state.range(0));
    state.counters["km/h"] = world.car_kmh(0);
}

void BM_PhysicsStepOurs(benchmark::State& state) {
    EngineWorld world(static_cast<int>(state.range(0)));
    run_laps(state, world);
}
BENCHMARK(BM_PhysicsStepOurs)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepRawBullet(benchmark::State& state) {
    RawWorld raw(static_cast<int>(state.range(0)));
    run_laps(state, raw);
}
BENCHMARK(BM_PhysicsStepRawBullet)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn, so the ratio comes from the same run of the machine. "apart_m" is
// the farthest any car got from its twin in the other world: the two drive the same course.
void BM_PhysicsOursOverRawBullet(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    EngineWorld ours_world(cars);
    RawWorld raw(cars);
    for (int i = 0; i < kWarmUpSteps; ++i)
        ours_world.step(), raw.step();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    double apart = 0.0;
    int steps = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        ours_world.step();
        const auto b = Clock::now();
        raw.step();
        ours += b - a;
        theirs += Clock::now() - b;
        if (++steps % kStepsPerLap == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < static_cast<size_t>(cars); ++i)
                apart = std::max<double>(
                    apart, glm::length(ours_world.car_position(i) - raw.car_position(i)));
            ours_world.back_to_start(), raw.back_to_start();
            state.ResumeTiming();
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(cars); ++i)
        apart = std::max<double>(apart,
                                 glm::length(ours_world.car_position(i) - raw.car_position(i)));
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cars"] = cars;
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / iterations;
    state.counters["raw_us"] =
        std::chrono::duration<double, std::micro>(theirs).count() / iterations;
    state.counters["ours/raw"] = static_cast<double>(ours.count()) /
                                 static_cast<double>(std::max<Clock::rep>(1, theirs.count()));
    state.counters["ours_km/h"] = ours_world.car_kmh(0);
    state.counters["raw_km/h"] = raw.car_kmh(0);
    state.counters["apart_m"] = apart;
}
BENCHMARK(BM_PhysicsOursOverRawBullet)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vk
