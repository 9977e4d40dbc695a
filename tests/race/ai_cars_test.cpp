// Computer cars: the simple mover round a closed list of points, the way points that announce
// passes, and a level's racing computer car that drives its loop on its own wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/custom_ai_car.h"
#include "race/game_starter.h"
#include "race/way_point.h"
#include "scenes/ai_car_builder.h"
#include "state/run_state.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

struct AiCarTest : ::testing::Test {
    AiCarTest() {
        PhysicsLayers::reset();
        Log::clear();
    }
    ~AiCarTest() override { PhysicsLayers::reset(); }

    SceneNode* point(glm::vec3 at) {
        SceneNode* node = engine.create_node("point");
        node->set_position(at);
        return node;
    }

    // Builds a car that visits the given places in order. The points are nodes of their own, not
    // children of the car, so driving it does not drag its targets along.
    Custom_AI_Car* mover(glm::vec3 at, std::vector<glm::vec3> where) {
        SceneNode* car = engine.create_node("ai_car");
        car->set_position(at);
        auto* script = car->add_script<Custom_AI_Car>();
        for (glm::vec3 p : where)
            script->points.emplace_back(point(p));
        script->can_run = true;
        return script;
    }

    Engine engine{{.fixed_step = true}};
};

// The last point is also the start, so the route closes. A lap is about 34.1 units, or 6.8 s at 5
// units a second; 20 s therefore fits two full laps and part of a third, which leaves room above
// the six arrivals asked for.
TEST_F(AiCarTest, MoverGoesRoundATriangleStoppingOneFrameAtEachPoint) {
    Custom_AI_Car* car = mover({0, 0, 0}, {{10, 0, 0}, {10, 0, 10}, {0, 0, 0}});
    std::vector<int> arrivals;
    int still_frames = 0, longest_still = 0;
    glm::vec3 last = car->node().position();
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // Read before the frame, so that when the index changes this is still the number of the
        // point just reached.
        const int index = car->index;
        engine.run_frame();
        if (car->index != index) arrivals.push_back(index);
        const glm::vec3 now = car->node().position();
        // A driving frame covers about 0.083 units, far above this threshold, so only real stops
        // count. Any movement sets the run back to zero.
        still_frames = glm::length(now - last) < 1e-6f ? still_frames + 1 : 0;
        longest_still = std::max(longest_still, still_frames);
        last = now;
    }
    // 5 units a second over legs of 10, 10 and 14 units: a lap takes under seven seconds.
    ASSERT_GE(arrivals.size(), 6u);
    for (size_t i = 0; i < arrivals.size(); ++i)
        EXPECT_EQ(arrivals[i], static_cast<int>(i % 3)) << "arrival " << i;
    // Exactly one: zero would mean the car never paused, two that it lingered.
    EXPECT_EQ(longest_still, 1);
    // It faces where it is going, turning as it drives: halfway down a leg it looks along it.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        engine.run_frame();
        const glm::vec3 to = car->points[car->index]->position() - car->node().position();
        // Consecutive 5 to 6 unit windows lie at most about 13 units of driving apart, and four
        // seconds cover 20, so the checks below do get reached. A dot product of 0.95 allows
        // roughly 18 degrees of lag.
        if (car->can_run && glm::length(to) > 5.0f && glm::length(to) < 6.0f) {
            EXPECT_GT(glm::dot(car->node().forward(), glm::normalize(to)), 0.95f);
            EXPECT_NEAR(car->node().forward().y, 0.0f, 1e-4f);
        }
    }
}

// The direction to a point under the car is the zero vector, which has no heading to normalise.
// Frame one counts as the arrival and clears can_run, frame two picks the next index and sets
// can_run again, frame three moves.
TEST_F(AiCarTest, PointAtTheCarsPositionTurnsNothingAndMovesOnTheNextFrame) {
    Custom_AI_Car* car = mover({3, 0, 4}, {{3, 0, 4}, {3, 0, 40}});
    const glm::quat turned = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0));
    car->node().set_rotation(turned);

    engine.run_frame();
    EXPECT_FALSE(car->can_run);
    EXPECT_EQ(car->index, 0);
    const glm::quat after = car->node().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(after, turned)), 1.0f, 1e-6f) << "turned on the zero vector";
    EXPECT_EQ(car->node().position(), glm::vec3(3, 0, 4));

    engine.run_frame();
    EXPECT_TRUE(car->can_run);
    EXPECT_EQ(car->index, 1);
    engine.run_frame();
    EXPECT_GT(car->node().position().z, 4.0f) << "drives for the next point";
}

// Arrival clears can_run too, but that pause ends by itself a frame later. Cleared from outside,
// it has to hold for the whole second.
TEST_F(AiCarTest, MoverThatMayNotRunStaysPut) {
    Custom_AI_Car* car = mover({0, 0, 0}, {{10, 0, 0}, {0, 0, 10}});
    car->can_run = false;
    for (int frame = 0; frame < 60; ++frame)
        engine.run_frame();
    EXPECT_EQ(car->node().position(), glm::vec3(0.0f));
    EXPECT_EQ(car->index, 0);
}

TEST_F(AiCarTest, WayPointsAreNumberedByTheirPlaceAndAnnounceOnlyCars) {
    SceneNode* holder = engine.create_node("way_points");
    auto* container = holder->add_script<wayPoints_Container>();
    std::vector<WayPoint*> points;
    for (int i = 0; i < 3; ++i) {
        SceneNode* node = holder->create_child("way_point_" + std::to_string(i));
        points.push_back(node->add_script<WayPoint>());
        points.back()->Id = 7;  // whatever the template held
        container->wayPoints.emplace_back(node);
    }
    engine.run_frame();
    EXPECT_EQ(points[0]->Id, 7) << "the first keeps its own number";
    EXPECT_EQ(points[1]->Id, 1);
    EXPECT_EQ(points[2]->Id, 2);

    std::vector<std::pair<int, SceneNode*>> heard;
    const auto token = run_state().onStatusChange.subscribe(
        [&heard](int id, SceneNode* car) { heard.emplace_back(id, car); });
    SceneNode* player = engine.create_node("player");
    player->set_tag("car");
    SceneNode* other = engine.create_node("computer");
    other->set_tag("AI_Car");
    points[2]->on_trigger_enter(*player);
    points[1]->on_trigger_enter(*other);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, 2);
    EXPECT_EQ(heard[0].second, player);

    run_state().onStatusChange.unsubscribe(token);
    points[2]->on_trigger_enter(*player);  // nobody listening is fine
    EXPECT_EQ(heard.size(), 1u);
}

// A shuttle far from every car is solid where it slides to, not where it was: a stale shape on
// the road would stop the player's car at nothing, and only where a query happened to look
// (the window's effects do, a headless race does not) would it have moved on.
TEST_F(AiCarTest, AShuttleFarFromEveryCarIsSolidWhereItIsNotWhereItStarted) {
    LevelData level;
    AiCarData shuttle;
    shuttle.start.position = {0, 0, 100};
    shuttle.way_points = {{0, 0, 100}, {150, 0, 100}};
    shuttle.drive = AiDrive::Shuttle;
    shuttle.speed = 5;
    level.ai_cars.push_back(shuttle);
    SceneNode* root = engine.create_node("level");
    const std::vector<SceneNode*> made = build_ai_cars(*root, level, {{1, CarData{}}});
    ASSERT_EQ(made.size(), 1u);
    SceneNode* car = made[0];

    // A body awake far away, as the player's car is at the start.
    SceneNode* crate = engine.create_node("far_crate");
    crate->set_position({0, 60, -400});
    crate->add_script<Collider>();
    crate->add_script<RigidBody>()->mass = 2;
    engine.run_frame();
    ASSERT_NE(physics_world().solid_at({0, 0, 100}, 0.3f), nullptr) << "no shuttle at start";

    for (int frame = 0; frame < 10 * 60; ++frame)
        engine.run_frame();
    const glm::vec3 at = car->position();
    ASSERT_GT(at.x, 40.0f) << "the shuttle did not slide";
    EXPECT_EQ(physics_world().solid_at({0, 0, 100}, 0.3f), nullptr);
    SceneNode* there = physics_world().solid_at(at, 0.3f);
    EXPECT_TRUE(there == car || (there && there->is_descendant_of(car)));
}

// A loop of two straights and two half circles, 10 m across, as the levels' yards have.
std::vector<glm::vec3> yard_loop() {
    // Runs (10, -30) round to (-10, -30), then (-10, 30) round to (10, 30). The straights have no
    // points of their own: they are the 60 m gaps between the half circles, the second closed by
    // wrapping from the last point to the first.
    std::vector<glm::vec3> loop;
    for (int end = 0; end < 2; ++end)
        for (int i = 0; i <= 5; ++i) {
            const float a = 3.14159265f * static_cast<float>(i) / 5.0f;
            const float side = end == 0 ? -1.0f : 1.0f;
            loop.push_back(
                {side * -10.0f * std::cos(a), 0.0f, side * (30.0f + 10.0f * std::sin(a))});
        }
    return loop;
}

// The yard's top surface lies at y = 0 and reaches 15 m to each side and 50 m to each end, the
// limits the lap test checks. The car starts midway along the loop's x = -10 straight.
struct RacingAiCar : AiCarTest {
    RacingAiCar() {
        SceneNode* yard = engine.create_node("yard");
        yard->set_layer(layers::Ground);
        yard->set_tag("Ground");
        yard->set_position({0, -0.5f, 0});
        yard->add_script<Collider>()->size = {30, 1, 100};

        SceneNode* node = engine.create_node("ai_car");
        node->set_tag("AI_Car");
        node->set_position({-10, 1, 0});
        build_car(*node, CarHandling{});
        // Has to follow build_car, which gives the node its controller.
        car = node->get_script<VehicleController>();
        node->add_script<Autopilot>();
        driver = node->add_script<AI_Car_Driver>();
        driver->loop = yard_loop();
    }
    // Steps whole frames and keeps the highest speed seen over all calls, not just the latest.
    void seconds(double s) {
        for (int frame = 0; frame < static_cast<int>(s * 60); ++frame) {
            engine.run_frame();
            top_speed = std::max(top_speed, car->speed());
        }
    }

    VehicleController* car = nullptr;
    AI_Car_Driver* driver = nullptr;
    float top_speed = 0;
};

TEST_F(RacingAiCar, WaitsForTheRaceThenLapsItsLoopOnItsOwnInputs) {
    seconds(3);
    EXPECT_FALSE(driver->driving());
    EXPECT_FALSE(car->engine_running());
    EXPECT_LT(glm::length(car->node().position() - glm::vec3(-10, 0, 0)), 1.0f);

    run_state().is_Race_Begin = true;
    seconds(60);
    EXPECT_TRUE(driver->driving());
    // A lap is about 180 m: at its speed it comes round several times a minute.
    EXPECT_GE(driver->laps(), 2);
    EXPECT_GT(top_speed, 25.0f);
    EXPECT_GT(car->node().up().y, 0.8f) << "on its wheels";
    const glm::vec3 at = car->node().position();
    EXPECT_LT(std::abs(at.x), 15.0f) << "left the yard";
    EXPECT_LT(std::abs(at.z), 50.0f) << "left the yard";
    EXPECT_GT(at.y, 0.0f);
    // It drives: the gas and steering are its own inputs, not a canvas's buttons.
    EXPECT_NE(car->gas_input, 0.0f);
}

// With the wait switched off the driver reports driving without the race flag, yet an empty loop
// must leave the engine off and the lap count at zero.
TEST_F(RacingAiCar, WithoutItsCarOrLoopItDoesNothing) {
    driver->loop.clear();
    driver->wait_for_race_start = false;
    seconds(2);
    EXPECT_TRUE(driver->driving());
    EXPECT_EQ(driver->laps(), 0);
    EXPECT_FALSE(car->engine_running());
}

}  // namespace
}  // namespace vk
