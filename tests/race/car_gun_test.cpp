// The car gun through the physics: its aim zone around the player's car, bullets flying at the
// computer car inside it and hurting it until it is wrecked; nothing before the race has begun,
// nothing at any other car, and no bullet left behind for ever.
#include <gtest/gtest.h>

#include "race/custom_ai_car.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/services/memory_pref_store.h"
#include "race/car_status.h"
#include "race/check_ai.h"
#include "race/enemy_bullet_mover.h"
#include "race/enemy_weapon_controller.h"
#include "race/game_starter.h"
#include "state/run_state.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

struct CarGunTest : ::testing::Test {
    CarGunTest() {
        engine.services().prefs = &prefs;
        SceneNode* player = engine.create_node("player");
        player->set_tag("car");
        player->set_layer(layers::Car);
        player->add_script<Collider>()->size = {2, 1, 4};
        player->add_script<RigidBody>()->set_use_gravity(false);  // the zone rides on the car
        gun = player->add_script<enemy_weapon_controller>();
        SceneNode* muzzle = player->create_child("muzzle");
        muzzle->set_local_position({0, 1, 3});
        gun->bullet_pos.emplace_back(muzzle);
        gun->bullet_prefab = Template{"bullet", [](SceneNode& root) {
                                          root.set_layer(layers::Trigger);
                                          auto* hit = root.add_script<Collider>();
                                          hit->shape = ColliderShape::Sphere;
                                          hit->radius = 0.3f;
                                          hit->is_trigger = true;
                                          root.add_script<enemy_bullet_mover>()->set_enabled(false);
                                      }};
        SceneNode* zone = player->create_child("aim_zone");
        zone->set_layer(layers::Trigger);
        auto* area = zone->add_script<Collider>();
        area->size = {30, 6, 80};
        area->is_trigger = true;
        zone->add_script<checkAI>()->playerWeapon = player;
    }

    // A car body floating still at `at`: a computer car, or any other car.
    CarStatus* car_at(const char* name, const char* tag, glm::vec3 at, bool computer) {
        SceneNode* car = engine.create_node(name);
        car->set_tag(tag);
        car->set_layer(layers::Car);
        car->set_position(at);
        car->add_script<Collider>()->size = {2, 1, 4};
        car->add_script<RigidBody>()->set_use_gravity(false);
        if (!computer) return nullptr;
        auto* status = car->add_script<CarStatus>();
        status->Is_AiCar = true;
        status->Explosion = Template{"explosion", [](SceneNode&) {}};
        status->Destroyed_Car = Template{"wreck", [](SceneNode&) {}};
        return status;
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i)
            engine.run_frame();
    }
    size_t bullets() { return engine.find_scripts<enemy_bullet_mover>().size(); }

    MemoryPrefStore prefs;
    Engine engine{{.fixed_step = true, .seed = 3}};
    enemy_weapon_controller* gun = nullptr;
};

TEST_F(CarGunTest, SilentThroughTheCountdownThenShootsTheComputerCarToAWreck) {
    CarStatus* ai = car_at("ai_car", "AI_Car", {0, 0, 20}, true);
    seconds(2.0);  // the countdown: the car is in the zone, the gun stays quiet
    EXPECT_EQ(bullets(), 0u);
    EXPECT_FALSE(gun->can_fire);
    EXPECT_EQ(ai->Ai_CarHealth, 100);

    run_state().is_Race_Begin = true;
    seconds(0.2);
    EXPECT_TRUE(gun->can_fire);
    EXPECT_GT(bullets(), 0u);
    EXPECT_LT(ai->Ai_CarHealth, 100);
    seconds(3.0);
    EXPECT_EQ(engine.find_by_name("ai_car"), nullptr);
    EXPECT_NE(engine.find_by_name("wreck"), nullptr);
    EXPECT_NE(engine.find_by_name("explosion"), nullptr);
}

// A shuttle is a kinematic body its script slides along: the zone and the bullets meet it all the
// same while it moves.
TEST_F(CarGunTest, AShuttleSlidingThroughTheZoneIsShotToo) {
    CarStatus* ai = car_at("ai_car", "AI_Car", {-12, 0, 20}, true);
    ai->node().get_script<RigidBody>()->is_kinematic = true;
    SceneNode* far_side = engine.create_node("far_side");
    far_side->set_position({12, 0, 20});
    auto* mover = ai->node().add_script<Custom_AI_Car>();
    mover->points = {Ref<SceneNode>(far_side)};
    mover->speed = 11.0f;
    mover->can_run = true;
    run_state().is_Race_Begin = true;
    seconds(2.0);
    EXPECT_EQ(engine.find_by_name("ai_car"), nullptr) << "health left " << ai->Ai_CarHealth;
    EXPECT_NE(engine.find_by_name("wreck"), nullptr);
}

TEST_F(CarGunTest, OtherCarsInTheZoneAreNeverShotAt) {
    run_state().is_Race_Begin = true;
    car_at("other_car", "car", {0, 0, 20}, false);
    // A computer car's script on a body that is not tagged as one: not a target either.
    CarStatus* untagged = car_at("parked", "Untagged", {4, 0, 25}, true);
    seconds(2.0);
    EXPECT_EQ(bullets(), 0u);
    EXPECT_EQ(untagged->Ai_CarHealth, 100);
}

TEST_F(CarGunTest, AMissIsGoneAFewSecondsAfterReachingItsPoint) {
    run_state().is_Race_Begin = true;
    gun->_target = {0, 1, 30};  // nothing there
    seconds(0.1);
    gun->shoot();
    ASSERT_EQ(bullets(), 1u);
    seconds(0.5);  // there by now
    ASSERT_EQ(bullets(), 1u);
    EXPECT_EQ(engine.find_scripts<enemy_bullet_mover>().front()->node().position(),
              glm::vec3(0, 1, 30));
    seconds(enemy_bullet_mover::kLingerSeconds);
    EXPECT_EQ(bullets(), 0u);

    // A point far out of reach: the bullet is still gone in the end.
    gun->_target = {0, 1, 100000};
    seconds(0.1);
    gun->shoot();
    ASSERT_EQ(bullets(), 1u);
    seconds(enemy_bullet_mover::kMostSeconds + 0.1);
    EXPECT_EQ(bullets(), 0u);
}

TEST_F(CarGunTest, ShotsAreSpacedByTheFireRate) {
    run_state().is_Race_Begin = true;
    gun->_target = {0, 1, 30};
    seconds(0.1);
    for (int i = 0; i < 10; ++i)
        gun->shoot();  // one frame: one shot
    EXPECT_EQ(bullets(), 1u);
}

}  // namespace
}  // namespace vk
