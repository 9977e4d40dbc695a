// Resting bodies fall asleep and cost nothing; anything that should move them wakes them again:
// a script pushing, moving or changing them, a new world gravity, the scenery under them going
// away or jumping, a zone placed over them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace vk {
namespace {

struct TriggerLog : Script {
    void on_trigger_enter(SceneNode& other) override { lines.push_back("enter " + other.name()); }
    std::vector<std::string> lines;
};

// A floor and a crate in a world of their own, time in whole 60 Hz frames.
struct CrateWorld {
    Engine engine{{.fixed_step = true}};
    SceneNode* floor = nullptr;
    RigidBody* body = nullptr;

    explicit CrateWorld(glm::vec3 crate_at, glm::vec3 floor_size = {40, 1, 40},
                        const std::function<void(RigidBody&)>& set_up = {}) {
        PhysicsLayers::reset();
        floor = engine.create_node("ground");
        floor->set_layer(layers::Ground);
        floor->set_position({0, -0.5f, 0});
        floor->add_script<Collider>()->size = floor_size;
        SceneNode* node = engine.create_node("crate");
        node->set_position(crate_at);
        node->add_script<Collider>();
        body = node->add_script<RigidBody>();
        body->mass = 2;
        if (set_up) set_up(*body);
    }
    SceneNode& crate() const { return body->node(); }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i)
            engine.run_frame();
    }
};

TEST(Sleeping, ARestingBodyFallsAsleepAndItsNodeIsLeftAlone) {
    CrateWorld world({0, 1.5f, 0});
    world.seconds(4);
    ASSERT_TRUE(world.body->is_sleeping());
    const uint64_t version = world.crate().transform_version();
    EXPECT_NEAR(world.crate().position().y, 0.5f, 0.02f);
    world.seconds(2);
    EXPECT_TRUE(world.body->is_sleeping());
    EXPECT_EQ(world.crate().transform_version(), version);  // not even rewritten where it was
}

// Each case: how the body rests (dropped on the floor, or held up in the air), what wakes it,
// and the way it must then move (or turn, about which axis).
struct WakeCase {
    const char* name;
    std::function<void(RigidBody&)> set_up;
    std::function<void(RigidBody&)> wake;
    glm::vec3 moves{0.0f};
    glm::vec3 turns{0.0f};
};

TEST(Sleeping, WhatShouldMoveASleepingBodyWakesIt) {
    auto nothing = [](RigidBody&) {};
    const std::vector<WakeCase> cases = {
        {"velocity",
         nothing,
         [](RigidBody& b) {
             b.set_velocity({0, 0, 4});
         },
         {0, 0, 1}},
        {"impulse",
         nothing,
         [](RigidBody& b) {
             b.add_impulse({0, 0, 8});
         },
         {0, 0, 1}},
        {"force",
         nothing,
         [](RigidBody& b) {
             b.add_force({0, 0, 400});
         },
         {0, 0, 1}},
        {"torque",
         nothing,
         [](RigidBody& b) {
             b.add_torque({0, 60, 0});
         },
         {},
         {0, 1, 0}},
        {"position",
         nothing,
         [](RigidBody& b) {
             b.node().set_position({0, 3, 0});
         },
         {0, 1, 0}},
        {"world gravity",
         nothing,
         [](RigidBody&) {
             set_physics_gravity({10, -9.81f, 0});
         },
         {1, 0, 0}},
        {"own gravity",
         [](RigidBody& b) { b.use_gravity = false; },
         [](RigidBody& b) { b.set_use_gravity(true); },
         {0, -1, 0}},
        {"made dynamic",
         [](RigidBody& b) { b.is_kinematic = true; },
         [](RigidBody& b) { b.set_kinematic(false); },
         {0, -1, 0}},
        {"freed axis",
         [](RigidBody& b) { b.freeze_position.y = true; },
         [](RigidBody& b) { b.set_constraints({}, {}); },
         {0, -1, 0}},
    };
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CrateWorld world({0, 2.0f, 0}, {40, 1, 40}, c.set_up);  // held up, or dropped
        world.seconds(4);
        ASSERT_TRUE(world.body->is_sleeping());
        const glm::vec3 at = world.crate().position();
        const glm::quat facing = world.crate().rotation();
        c.wake(*world.body);
        world.seconds(0.25);
        if (c.moves != glm::vec3(0.0f)) {
            EXPECT_GT(glm::dot(world.crate().position() - at, c.moves), 0.05f);
        }
        if (c.turns != glm::vec3(0.0f)) {
            const glm::quat turn = world.crate().rotation() * glm::inverse(facing);
            EXPECT_GT(std::abs(glm::dot(glm::vec3(turn.x, turn.y, turn.z), c.turns)), 0.01f);
        }
    }
}

TEST(Sleeping, ABodyWakesWhenTheFloorUnderItGoesOrJumps) {
    for (const bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "removed" : "moved");
        CrateWorld world({0, 1.0f, 0}, {4, 1, 4});
        world.seconds(4);
        ASSERT_TRUE(world.body->is_sleeping());
        if (removed)
            world.floor->set_active(false);
        else
            world.floor->set_position({0, -0.5f, 30});
        world.seconds(0.5);
        EXPECT_LT(world.crate().position().y, -0.5f);
    }
}

TEST(Sleeping, AZoneMovedOrPlacedOverASleepingBodyNoticesIt) {
    for (const bool placed : {true, false}) {
        SCOPED_TRACE(placed ? "placed" : "moved");
        CrateWorld world({0, 1.0f, 0});
        SceneNode* zone = world.engine.create_node("zone");
        zone->set_layer(layers::Trigger);
        zone->set_position({0, 1, placed ? 0.0f : 20.0f});
        zone->set_active(!placed);
        auto* box = zone->add_script<Collider>();
        box->size = {3, 2, 3};
        box->is_trigger = true;
        auto* log = zone->add_script<TriggerLog>();
        world.seconds(4);
        ASSERT_TRUE(world.body->is_sleeping());
        ASSERT_TRUE(log->lines.empty());
        if (placed)
            zone->set_active(true);
        else
            zone->set_position({0, 1, 0});
        world.seconds(0.05);
        EXPECT_EQ(log->lines, std::vector<std::string>{"enter crate"});
    }
}

// Scenery has no box refreshed each step, so one a script moves must be seen at once: rays find
// it where it went, not where it was.
TEST(Sleeping, SceneryMovedByAScriptIsFoundWhereItWent) {
    for (const bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic body" : "static collider");
        CrateWorld world({-10, 0.5f, 0});
        SceneNode* wall = world.engine.create_node("wall");
        wall->set_position({0, 1, 0});
        wall->add_script<Collider>()->size = {2, 2, 2};
        if (kinematic) wall->add_script<RigidBody>()->is_kinematic = true;
        world.seconds(4);
        wall->set_position({10, 1, 0});
        world.engine.run_frame();
        RaycastHit hit;
        EXPECT_TRUE(raycast({10, 5, 0}, {0, -1, 0}, 3.5f, hit));
        EXPECT_EQ(hit.node, wall);
        EXPECT_FALSE(raycast({0, 5, 0}, {0, -1, 0}, 3.5f, hit));
    }
}

// A kinematic body a script slides along, with no awake body anywhere, still meets what it
// slides into: a crate asleep in its way is woken in time and pushed aside, at a shuttle's pace
// and at a crawl that takes longer than a sleeper's two still seconds to get there.
TEST(Sleeping, AKinematicBodySlidIntoASleepingCrateKnocksItAside) {
    for (const float speed : {5.0f, 0.5f}) {
        SCOPED_TRACE(std::to_string(speed) + " m/s");
        CrateWorld world({0, 0.5f, 0}, {80, 1, 80});
        world.seconds(4);
        ASSERT_TRUE(world.body->is_sleeping());
        SceneNode* slider = world.engine.create_node("slider");
        slider->set_position({-12, 1, 0});
        slider->add_script<Collider>()->size = {2, 2, 2};
        slider->add_script<RigidBody>()->is_kinematic = true;
        const int frames = static_cast<int>(16.0f / speed * 60.0f);
        for (int frame = 0; frame < frames; ++frame) {
            slider->set_position(slider->position() + glm::vec3(speed / 60.0f, 0, 0));
            world.engine.run_frame();
        }
        EXPECT_GT(world.crate().position().x, 2.0f) << "the slider went through the crate";
    }
}

}  // namespace
}  // namespace vk
