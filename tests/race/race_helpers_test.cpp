// The small race scripts: a computer car's health and wreck, the car that ends the race itself,
// the level clock, the unlock-gated node and the one-per-run node.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/memory_pref_store.h"
#include "race/car_status.h"
#include "race/enemy_bullet_mover.h"
#include "race/game_manager.h"
#include "race/outcome_helpers.h"
#include "race/ramp_booster.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

// A bare engine without the race scene: each test makes just the nodes its script needs and steps
// the frames itself. The store is declared before the engine so that it outlives it.
struct RaceHelpersTest : ::testing::Test {
    RaceHelpersTest() {
        Log::clear();
        engine.services().prefs = &prefs;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.run_frame();
    }

    MemoryPrefStore prefs;
    Engine engine{{.fixed_step = true}};
};

// Health goes 100, 60, 20, and the third hit of 40 is more than what is left, so it wrecks the car
// instead of being read back.
TEST_F(RaceHelpersTest, ComputerCarFlashesOnEachHitAndBecomesAWreckOnTheThird) {
    SceneNode* car = engine.create_node("ai_car");
    car->set_position({3, 0, 40});
    SceneNode* body = car->create_child("body");
    body->add_script<MeshRenderer>();
    auto* status = car->add_script<CarStatus>();
    status->Is_AiCar = true;
    status->Hit_Effect = body;
    status->Explosion = Template{"explosion", [](SceneNode&) {}};
    status->Destroyed_Car = Template{"wreck", [](SceneNode&) {}};
    frames(1);

    for (int hit = 1; hit <= 3; ++hit) {
        send_message(car, "make_damage", 40.0f);
        // Only the first two hits are checked here: the third one destroys the car, and frames run
        // after it would leave status and body dangling.
        if (hit < 3) {
            EXPECT_EQ(status->Ai_CarHealth, 100 - 40 * hit);
            EXPECT_FLOAT_EQ(body->get_script<MeshRenderer>()->material()->get_float("_Brightness"),
                            1.5f);
            frames(35);  // the flash is over half a second later
            EXPECT_FLOAT_EQ(body->get_script<MeshRenderer>()->material()->get_float("_Brightness"),
                            0.0f);
        }
    }
    frames(1);
    EXPECT_EQ(engine.find_by_name("ai_car"), nullptr);
    ASSERT_NE(engine.find_by_name("wreck"), nullptr);
    // The wreck has to appear where the car stood, not at the origin that a new node might start
    // from.
    EXPECT_EQ(engine.find_by_name("wreck")->position(), glm::vec3(3, 0, 40));
    EXPECT_NE(engine.find_by_name("explosion"), nullptr);
}

// The first hit takes exactly the 100 points. The second must neither push the health to -30 nor
// leave a second wreck and explosion.
TEST_F(RaceHelpersTest, ComputerCarHitTwiceInOneFrameIsWreckedOnce) {
    SceneNode* car = engine.create_node("ai_car");
    auto* status = car->add_script<CarStatus>();
    status->Is_AiCar = true;
    status->Explosion = Template{"explosion", [](SceneNode&) {}};
    status->Destroyed_Car = Template{"wreck", [](SceneNode&) {}};
    frames(1);

    send_message(car, "make_damage", 100.0f);
    send_message(car, "make_damage", 30.0f);  // the same frame: the car is not gone yet
    EXPECT_EQ(status->Ai_CarHealth, 0);
    frames(1);
    int wrecks = 0, explosions = 0;
    Scene& scene = engine.active_scene();
    // Counts over all root nodes, because a lookup by name returns one node and would hide a
    // duplicate.
    for (size_t i = 0; i < scene.root_count(); ++i) {
        wrecks += scene.root(i)->name() == "wreck";
        explosions += scene.root(i)->name() == "explosion";
    }
    EXPECT_EQ(wrecks, 1);
    EXPECT_EQ(explosions, 1);
}

// Three cases: a car not marked as a computer car keeps its health, NaN takes nothing, and 12.6 is
// rounded to 13, which leaves 87. Cutting off the fraction would leave 88.
TEST_F(RaceHelpersTest, HitsOnThePlayersCarAndOddAmountsAreIgnored) {
    auto* player = engine.create_node("player")->add_script<CarStatus>();
    player->make_damage(500.0f);
    EXPECT_EQ(player->Ai_CarHealth, 100);

    auto* ai = engine.create_node("ai")->add_script<CarStatus>();
    ai->Is_AiCar = true;
    ai->make_damage(std::nanf(""));
    ai->make_damage(12.6f);  // whole points: rounded
    EXPECT_EQ(ai->Ai_CarHealth, 87);
}

// Touching a checkpoint stops the engine but leaves the outcome open; only the zone tagged win
// goes on to report the end, and reports it as a win.
TEST_F(RaceHelpersTest, CarThatEndsTheRaceStopsItsEngineOnAnyZone) {
    SceneNode* gui = engine.create_node("gui");
    gui->set_tag("ingamegui");
    auto* outcome = gui->add_script<GameManager>();
    SceneNode* car = engine.create_node("car");
    build_car(*car, CarHandling{});
    auto* ender = car->add_script<Car_Level_Fail_Complete>();
    auto* controller = car->get_script<VehicleController>();
    controller->switch_engine(true);
    frames(60);
    ASSERT_TRUE(controller->engine_running());

    SceneNode* checkpoint = engine.create_node("checkpoint");
    checkpoint->set_tag("checkPoint");
    // The zone handlers are called by hand, so neither zone needs a collider or a place on a road.
    ender->on_trigger_enter(*checkpoint);
    EXPECT_FALSE(controller->engine_running());
    EXPECT_FALSE(outcome->game_end_called);

    SceneNode* win = engine.create_node("win");
    win->set_tag("win");
    ender->on_trigger_enter(*win);
    EXPECT_TRUE(outcome->game_end_called);
    EXPECT_TRUE(outcome->is_game_status);
}

TEST_F(RaceHelpersTest, LevelClockCountsFromTheSceneStartAndOnlyWhileRacing) {
    auto* clock = engine.create_node("clock")->add_script<time_controller>();
    clock->total_time = 90;
    frames(1);
    frames(120);  // two seconds before the race begins: not counted on screen yet
    EXPECT_FLOAT_EQ(clock->total_time, 90.0f);
    run_state().is_Race_Begin = true;
    frames(1);
    // The two seconds spent waiting come off in one go on the first racing frame: 90 - 2 = 88.
    // Added time then counts on top of that, giving 98.
    EXPECT_NEAR(clock->total_time, 88.0f, 0.05f);  // the time before the start was spent too
    clock->add_time(10);
    EXPECT_NEAR(clock->total_time, 98.0f, 0.05f);
    run_state().is_Race_Begin = true;
    // 6000 steps of 1/60 s are 100 s, more than the 98 left, so the clock ends near -2 and shows
    // that it runs on past zero.
    for (int i = 0; i < 60 * 100; ++i)
        engine.step_frame(1.0 / 60.0);
    EXPECT_LT(clock->total_time, 0.0f);  // zero ends nothing
}

// The gated node stays active from 6 unlocked levels on, so 5 and 6 are the two sides of the
// limit. The second half loads one scene twice to see which keeper survives.
TEST_F(RaceHelpersTest, UnlockGatedNodeAndOnePerRunNode) {
    const struct {
        int unlocked;
        bool shown;
    } cases[] = {{5, false}, {6, true}};
    for (const auto& c : cases) {
        // Stored before the node is made, so the script finds the value from its first frame.
        prefs.set_int(keys::levels_unlocked, c.unlocked);
        SceneNode* gated = engine.create_node("gated");
        gated->add_script<level_complete_check>();
        frames(1);
        EXPECT_EQ(gated->active_self(), c.shown) << c.unlocked;
        engine.destroy(gated);
        frames(1);
    }

    engine.register_scene(
        "a", [](Scene& scene) { scene.create_node("keeper")->add_script<infinite_object>(); });
    engine.load_scene("a");
    frames(2);
    SceneNode* first = engine.find_by_name("keeper");
    ASSERT_NE(first, nullptr);
    // The second load builds another keeper. Just one may remain, and it must be the node from the
    // first load, which the pointer comparison below checks.
    engine.load_scene("a");
    frames(2);
    std::vector<SceneNode*> keepers;
    for (infinite_object* kept : engine.find_scripts<infinite_object>())
        keepers.push_back(&kept->node());
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0], first);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST_F(RaceHelpersTest, BulletsFlyAtTheirPointAndHurtOnlyComputerCars) {
    SceneNode* shooter = engine.create_node("shooter");
    shooter->set_position({0, 1, 0});
    auto* gun = shooter->add_script<GoForwardDirection>();
    gun->spawnPoint = shooter;
    // The mover is disabled in the template, so a bullet that is found enabled was switched on by
    // the gun.
    gun->bulletPrefab = Template{"bullet", [](SceneNode& root) {
                                     root.add_script<enemy_bullet_mover>()->set_enabled(false);
                                 }};
    frames(1);
    std::vector<enemy_bullet_mover*> bullets = engine.find_scripts<enemy_bullet_mover>();
    ASSERT_FALSE(bullets.empty());
    EXPECT_TRUE(bullets.front()->enabled());
    // The shooter stands at height 1 but the target has height 0, so the point is not offset by
    // the shooter's position.
    EXPECT_EQ(bullets.front()->target, glm::vec3(0, 0, -1000));  // backwards, a world point
    // Removes the gun so that it fires no more; the bullet already in the air flies on without it.
    engine.destroy(shooter);
    frames(1);

    enemy_bullet_mover* bullet = bullets.front();
    const glm::vec3 before = bullet->node().position();
    frames(6);
    // 150 units a second for 6 frames of 1/60 s is 15 units, with half a unit of tolerance.
    EXPECT_NEAR(glm::length(bullet->node().position() - before), 150.0f * 6 / 60.0f, 0.5f);

    SceneNode* ai = engine.create_node("ai");
    ai->set_tag("AI_Car");
    auto* status = ai->add_script<CarStatus>();
    status->Is_AiCar = true;
    SceneNode* rock = engine.create_node("rock");
    // A Ref turns empty when its script is destroyed, which the plain bullet pointer cannot show.
    // It is taken before the hit that uses up the bullet.
    Ref<enemy_bullet_mover> kept = bullet;
    bullet->on_trigger_enter(*rock);  // anything else is ignored
    EXPECT_EQ(status->Ai_CarHealth, 100);
    bullet->on_trigger_enter(*ai);
    // One bullet takes 10 points.
    EXPECT_EQ(status->Ai_CarHealth, 90);
    frames(1);
    EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace vk
