// The cost of one 50 Hz physics step with 1, 20 and 100 cars driving on a ground plane: through
// our engine (scripts, the controller's inputs, node sync, contact hooks), and through a Bullet
// world built by hand with the same cars and the same four sub-steps. The ratio is the price of
// the engine layer.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {
namespace {

constexpr float kStep = 0.02f;
// Cars in a grid, 6 m apart across and 10 m along, all driving forward with a little steer.
glm::vec3 grid_position(int index) {
    return {static_cast<float>(index % 10) * 6.0f - 27.0f, 0.8f,
            static_cast<float>(index / 10) * 10.0f};
}

constexpr int kWarmUpSteps = 100;    // the cars settle and get going before timing
constexpr int kStepsPerLap = 1000;   // then they go back to the start line (untimed)
constexpr float kCruiseKmh = 60.0f;  // both worlds hold this speed, so they do the same work

CarHandling cruiser() {
    CarHandling handling;
    handling.top_speed_kmh = kCruiseKmh;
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
};

EngineWorld::EngineWorld(int count) {
    SceneNode* road = engine.create_node("road");
    road->set_layer(layers::Ground);
    road->set_position({0, -0.5f, 0});
    road->add_script<Collider>()->size = {4000, 1, 4000};
    for (int i = 0; i < count; ++i) {
        SceneNode* root = engine.create_node("car");
        root->set_position(grid_position(i));
        build_car(*root, cruiser());
        auto* c = root->get_script<VehicleController>();
        c->switch_engine(true);
        c->handling.engine_start_delay = 0;
        c->gas_input = 1;
        cars.push_back(c);
    }
}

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
}

void BM_EngineStep(benchmark::State& state) {
    EngineWorld world(static_cast<int>(state.range(0)));
    run_laps(state, world);
    state.counters["km/h"] = world.cars.front()->speed();
}
BENCHMARK(BM_EngineStep)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same world in plain Bullet: a static ground box, box chassis with the centre of mass
// offset, four raycast wheels each, the default raycaster (nothing else to hit here).
struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // A plane: Bullet's own ray test loses a long box far from its centre.
    btStaticPlaneShape ground_shape{btVector3(0, 1, 0), 0.0f};
    std::unique_ptr<btRigidBody> ground;  // a static body: the default raycaster only hits bodies
    btBoxShape chassis_box{btVector3(0.9f, 0.3f, 2.1f)};
    btCompoundShape chassis_shape;
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    btVector3 com;

    explicit RawWorld(int cars) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_splitImpulse = 1;
        btRigidBody::btRigidBodyConstructionInfo ground_info(0.0f, nullptr, &ground_shape);
        ground_info.m_startWorldTransform = btTransform::getIdentity();
        ground = std::make_unique<btRigidBody>(ground_info);
        world.addRigidBody(ground.get());
        const CarHandling handling = cruiser();
        com = btVector3(handling.center_of_mass.x, handling.center_of_mass.y,
                        handling.center_of_mass.z);
        chassis_shape.addChildShape(btTransform(btQuaternion::getIdentity(), -com), &chassis_box);
        btVector3 inertia;
        chassis_shape.calculateLocalInertia(handling.mass, inertia);
        for (int i = 0; i < cars; ++i) {
            const glm::vec3 at = grid_position(i);
            btRigidBody::btRigidBodyConstructionInfo info(handling.mass, nullptr, &chassis_shape,
                                                          inertia);
            info.m_startWorldTransform =
                btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z) + com);
            auto body = std::make_unique<btRigidBody>(info);
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            btRaycastVehicle::btVehicleTuning tuning;
            tuning.m_suspensionStiffness = handling.suspension_stiffness;
            tuning.m_suspensionCompression = handling.damping_compression;
            tuning.m_suspensionDamping = handling.damping_relaxation;
            tuning.m_frictionSlip = handling.grip;
            tuning.m_maxSuspensionTravelCm = 30;
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
            vehicle->setCoordinateSystem(0, 1, 2);
            for (const WheelSettings& w : handling.wheels) {
                const btVector3 mount(w.position.x, w.position.y + w.suspension_rest, w.position.z);
                vehicle->addWheel(mount - com, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                  w.suspension_rest, w.radius, tuning, w.steered);
            }
            vehicle->resetSuspension();
            for (int w = 0; w < 4; ++w) {
                vehicle->updateWheelTransform(w, false);
                if (handling.wheels[w].driven)
                    vehicle->applyEngineForce(handling.engine_force * 0.3f, w);
                if (handling.wheels[w].steered) vehicle->setSteeringValue(0.02f, w);
            }
            world.addAction(vehicle.get());
            bodies.push_back(std::move(body));
            vehicles.push_back(std::move(vehicle));
        }
    }
    ~RawWorld() {
        for (auto& vehicle : vehicles)
            world.removeAction(vehicle.get());
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        world.removeRigidBody(ground.get());
    }
    // The same control as the controller's at its top speed: drive below it, coast above it.
    void step() {
        const CarHandling handling = cruiser();
        for (auto& vehicle : vehicles) {
            const bool below = vehicle->getCurrentSpeedKmHour() < kCruiseKmh;
            for (int w = 0; w < 4; ++w)
                if (handling.wheels[w].driven)
                    vehicle->applyEngineForce(below ? handling.engine_force * 0.5f : 0.0f, w);
        }
        world.stepSimulation(kStep, PhysicsWorld::kSubSteps, kStep / PhysicsWorld::kSubSteps);
    }
    void back_to_start() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const glm::vec3 at = grid_position(static_cast<int>(i));
            btTransform frame = bodies[i]->getWorldTransform();
            frame.setOrigin(btVector3(at.x, at.y, at.z) + frame.getBasis() * com);
            bodies[i]->setWorldTransform(frame);
        }
    }
};

void BM_RawBulletStep(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    RawWorld raw(cars);
    run_laps(state, raw);
    state.counters["km/h"] = raw.vehicles.front()->getCurrentSpeedKmHour();
}
BENCHMARK(BM_RawBulletStep)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn, so the ratio comes from the same run of the machine.
void BM_EngineOverRawBullet(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    EngineWorld ours_world(cars);
    RawWorld raw(cars);
    for (int i = 0; i < kWarmUpSteps; ++i)
        ours_world.step(), raw.step();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    int steps = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        ours_world.step();
        const auto b = Clock::now();
        raw.step();
        ours += b - a;
        theirs += Clock::now() - b;
        if (++steps % kStepsPerLap == 0) ours_world.back_to_start(), raw.back_to_start();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["engine_us"] =
        std::chrono::duration<double, std::micro>(ours).count() / iterations;
    state.counters["bullet_us"] =
        std::chrono::duration<double, std::micro>(theirs).count() / iterations;
    state.counters["ratio"] = static_cast<double>(ours.count()) /
                              static_cast<double>(std::max<Clock::rep>(1, theirs.count()));
}
BENCHMARK(BM_EngineOverRawBullet)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vk
