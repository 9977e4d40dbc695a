// The cost of one 50 Hz physics step with 1, 20 and 100 cars cruising on the ground: through our
// engine (scripts, the controller's inputs, node sync, contact hooks), and through a Bullet world
// built by hand as the same world — the same ground box, the same cars and wheels, the same ground
// rays, the same forces, the same four sub-steps. The ratio is the price of the engine layer.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench/raw_bullet_car.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene_node.h"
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

struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape ground_shape{to_bt(kGroundSize * 0.5f)};
    btCollisionObject ground;  // static scenery, as a Collider without a body is
    std::vector<std::unique_ptr<RawCar>> cars;

    explicit RawWorld(int count) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_splitImpulse = 1;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        // Bodies first, then the scenery, as the engine's world builds them.
        for (int i = 0; i < count; ++i)
            cars.push_back(std::make_unique<RawCar>(world, cruiser(), grid_position(i)));
        ground.setCollisionShape(&ground_shape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(kGroundPosition)));
        ground.setFriction(kGroundFriction);
        ground.setRestitution(0.0f);
        ground.setCollisionFlags(ground.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&ground, btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        // The vehicles join the world in the first step, after every body is in.
        for (auto& car : cars)
            car->add_vehicle();
    }
    ~RawWorld() {
        cars.clear();
        world.removeCollisionObject(&ground);
    }

    void step() {
        for (auto& car : cars)
            car->drive();
        world.stepSimulation(kStep, PhysicsWorld::kSubSteps, kStep / PhysicsWorld::kSubSteps);
    }
    void back_to_start() {
        for (size_t i = 0; i < cars.size(); ++i)
            cars[i]->move_to(grid_position(static_cast<int>(i)));
    }
    glm::vec3 car_position(size_t i) const { return cars[i]->position(); }
    float car_kmh(size_t i) const { return cars[i]->kmh(); }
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
        apart =
            std::max<double>(apart, glm::length(ours_world.car_position(i) - raw.car_position(i)));
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cars"] = cars;
    state.counters["ours_us"] =
        std::chrono::duration<double, std::micro>(ours).count() / iterations;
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
