// The race's particle effects switch on at the right moments — tyre smoke when the wheels slip,
// dust off the road, sparks on a wall, flames under boost, fire at a wreck, fireworks at the win —
// seen in the emitters' switches and queued bursts, headless (nothing is drawn, nothing moves).
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/effects/particle_emitter.h"
#include "engine/messages.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "race/car_effects.h"
#include "race/fireworks_show.h"
#include "race/level_scripts.h"
#include "scenes/content/load_content.h"
#include "scenes/race_content_files.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct RaceEffects : RaceFixture {
    CarEffects* effects() {
        SceneNode* car = engine.find_with_tag("car");
        return car ? car->get_script<CarEffects>() : nullptr;
    }
    ControlButton* control(const char* name) {
        SceneNode* canvas = engine.find_with_tag(ControlCanvas::kTag);
        return canvas ? canvas->get_script<ControlCanvas>()->button(name) : nullptr;
    }
    // Frames of the race, each followed by the effects' look at the car, as a drawn frame has it.
    void drive(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            frames(1);
            effects()->update_effect(kFrame);
        }
    }
    bool any_smoke() {
        for (int i = 0; i < 4; ++i)
            if (effects()->smoke[i]->emitting) return true;
        return false;
    }
};

TEST_F(RaceEffects, TyresSmokeSpinningUpAndUnderTheHandbrakeNotCruising) {
    load_race(1);
    start_race();
    ASSERT_NE(effects(), nullptr);
    control("gas")->set_pressed(true);
    drive(0.2);  // full gas from a standstill: the driven rear wheels spin up
    EXPECT_TRUE(effects()->wheel_smoking(2) && effects()->wheel_smoking(3));
    EXPECT_TRUE(effects()->smoke[2]->emitting);
    EXPECT_FALSE(effects()->wheel_smoking(0)) << "the front wheels only roll";

    drive(3.0);  // rolling fast and straight on the road
    EXPECT_FALSE(any_smoke());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(effects()->dust[i]->emitting) << "dust on the road, wheel " << i;

    VehicleController* car = player_car();
    car->handbrake_input = 1.0f;
    drive(0.3);
    EXPECT_TRUE(effects()->smoke[2]->emitting && effects()->smoke[3]->emitting);
    car->handbrake_input = 0.0f;

    // Nothing is drawn without a window: the switches are set, the pools stay empty.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(effects()->smoke[i]->live_count(), 0);
}

TEST_F(RaceEffects, SlidingSidewaysSmokesAndDirtThrowsDust) {
    load_race(1);
    start_race();
    drive(0.5);
    SceneNode& car = player_car()->node();
    auto* body = car.get_script<RigidBody>();
    body->set_velocity(car.right() * 8.0f);  // a drift: all four tyres scrub sideways
    frames(1);
    effects()->update_effect(kFrame);
    EXPECT_TRUE(any_smoke());

    // Off the road, on plain scenery: dust, and the dirt does not smoke.
    SceneNode* field = engine.create_node("field");
    field->set_position({60, -0.5f, 20});
    field->add_script<Collider>()->size = {40, 1, 40};
    car.set_position({60, 0.6f, 20});
    body->set_velocity(car.forward() * 10.0f);
    for (int frame = 0; frame < 10; ++frame)
        frames(1);
    body->set_velocity(car.forward() * 10.0f);
    frames(1);
    effects()->update_effect(kFrame);
    EXPECT_TRUE(effects()->wheel_dusty(0) && effects()->dust[0]->emitting);
    EXPECT_FALSE(effects()->smoke[0]->emitting);
}

TEST_F(RaceEffects, ScrapingAWallSparksAndAKnockThrowsABurst) {
    load_race(1);
    start_race();
    SceneNode& car = player_car()->node();
    const float side = player_car()->handling.body_size.x * 0.5f;
    SceneNode* wall = engine.create_node("wall");
    wall->set_position({side + 0.6f, 1.0f, 60});
    wall->add_script<Collider>()->size = {1, 2, 120};
    control("gas")->set_pressed(true);
    drive(2.0);
    ASSERT_GT(player_car()->forward_speed(), CarEffects::kScrapeSpeed);
    EXPECT_TRUE(effects()->scraping());
    EXPECT_TRUE(effects()->sparks->emitting);
    EXPECT_NEAR(effects()->sparks->node().position().x, side + 0.1f, 0.3f) << "at the wall";

    // Away from the wall: no sparks once the last hit's have flown.
    car.set_position(car.position() + glm::vec3(-3, 0, 0));
    frames(1);
    drive(0.5);
    EXPECT_FALSE(effects()->scraping());
    EXPECT_FALSE(effects()->sparks->emitting);

    // A knock on a wall throws a burst at once; the road under the wheels does not.
    const int asked = effects()->sparks->bursts_asked();
    effects()->on_collision_enter({wall, {1, 1, 30}, {-1, 0, 0}, 9.0f});
    effects()->on_collision_enter({wall, {0, 0, 30}, {0, 1, 0}, 9.0f});
    EXPECT_EQ(effects()->sparks->bursts_asked(), asked + 1);
    EXPECT_EQ(effects()->sparks->queued(), CarEffects::kHitSparks);
}

TEST_F(RaceEffects, ExhaustFlamesBurnWhileABoosterCarriesTheCarOrPushes) {
    load_race(1);
    start_race();
    drive(0.1);
    EXPECT_FALSE(effects()->flames[0]->emitting);
    player_car()->permanent_gas = true;  // what a booster sets while it carries the car
    drive(0.1);
    EXPECT_TRUE(effects()->boosting());
    EXPECT_TRUE(effects()->flames[0]->emitting && effects()->flames[1]->emitting);
    player_car()->permanent_gas = false;
    drive(0.1);
    EXPECT_FALSE(effects()->flames[1]->emitting);
    effects()->rampBox->set_active(true);  // the push after the ride
    drive(0.1);
    EXPECT_TRUE(effects()->flames[1]->emitting);
}

TEST_F(RaceEffects, WinningLightsFireworksBeyondTheFinish) {
    load_race(1);
    start_race();
    SceneNode* env = engine.find_with_tag("env");
    ASSERT_NE(env, nullptr);
    SceneNode* fireworks = env->get_script<Level_Start_Position>()->Fireworks.get();
    ASSERT_NE(fireworks, nullptr);
    auto* show = fireworks->get_script<FireworksShow>();
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(fireworks->active_in_hierarchy());
    EXPECT_EQ(show->shells_fired(), 0);

    control("gas")->set_pressed(true);
    for (int guard = 0; guard < 60 * 40 && !gui()->is_game_ended; ++guard)
        frames(1);
    ASSERT_TRUE(gui()->is_game_ended && gui()->game_status);
    EXPECT_TRUE(fireworks->active_in_hierarchy());
    // The first rocket is on its way at once, trailing sparks; nothing has burst yet.
    EXPECT_EQ(show->rockets_launched(), 1);
    EXPECT_EQ(show->shells_fired(), 0);
    ParticleEmitter* trail = show->trails[0].get();
    ParticleEmitter* shell = show->shells[0].get();
    EXPECT_TRUE(trail->emitting);
    EXPECT_GT(fireworks->position().z, 120.0f) << "beyond the finish line";

    // Drawn frames, as the window has them: the show, then every pool moves on.
    auto draw = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f + 0.5f); ++frame) {
            show->update_effect(kFrame);
            for (const auto* list : {&show->trails, &show->shells})
                for (const Ref<ParticleEmitter>& emitter : *list)
                    emitter->simulate(kFrame);
        }
    };
    const float ground = fireworks->position().y;
    const float climbed = trail->node().position().y;
    EXPECT_GT(climbed, ground + 4.0f) << "the first rocket is well on its way up";
    draw(0.15f);
    EXPECT_GT(trail->node().position().y, climbed) << "it climbs";
    EXPECT_GT(trail->live_count(), 5) << "and leaves a trail";
    EXPECT_EQ(show->shells_fired(), 0);
    draw(0.2f);
    ASSERT_EQ(show->shells_fired(), 1) << "it bursts within half a second of the win";
    EXPECT_FALSE(trail->emitting);
    const glm::vec3 top = shell->node().position();
    EXPECT_GT(top.y, ground + show->height * 0.7f) << "it bursts high above the road";

    // The sparks fly out into a ball, then fall below where they burst.
    auto sparks_mean_and_reach = [&] {
        glm::vec3 sum(0.0f);
        float reach = 0.0f;
        for (const Particle& spark : shell->particles()) {
            const glm::vec3 at = shell->world_position(spark);
            sum += at;
            reach = std::max(reach, glm::length(at - top));
        }
        return std::pair{sum / std::max(1.0f, float(shell->live_count())), reach};
    };
    draw(0.4f);
    EXPECT_GT(shell->live_count(), show->sparks_per_shell / 2);
    EXPECT_GT(sparks_mean_and_reach().second, 3.5f) << "a ball of sparks, not a puff";
    const Color colour = shell->color_of(shell->particles().front());
    draw(0.8f);
    EXPECT_LT(sparks_mean_and_reach().first.y, top.y - 1.5f) << "the sparks fall";
    EXPECT_GT(std::max({colour.r, colour.g, colour.b}), 0.8f) << "bright, not grey";

    // Rockets keep going up one after another, from the ground, while the node is on.
    EXPECT_EQ(show->rockets_launched(), 1 + static_cast<int>(1.55f / show->interval));
    EXPECT_GT(show->trails[1]->live_count(), 0) << "the second has its trail too";
    EXPECT_GE(show->shells_fired(), show->rockets_launched() - 2);
}

TEST_F(RaceFixture, AWreckedComputerCarBurstsIntoFireSmokeAndSparks) {
    content = race_content_from(load_content(VK_SOURCE_DATA_DIR));
    load_race(2, 1);
    std::vector<SceneNode*> cars = engine.find_all_with_tag("AI_Car");
    ASSERT_FALSE(cars.empty());
    send_message(cars[0], "make_damage", 150.0f);
    frames(2);
    SceneNode* explosion = engine.find_by_name("ai_car_explosion");
    ASSERT_NE(explosion, nullptr);
    int parts = 0;
    for (const char* part : {"fire", "smoke", "debris"}) {
        SceneNode* node = explosion->find_child(part);
        ASSERT_NE(node, nullptr) << part;
        auto* emitter = node->get_script<ParticleEmitter>();
        EXPECT_EQ(emitter->queued(), emitter->settings.burst_count) << part;
        EXPECT_GT(emitter->settings.burst_count, 0) << part;
        ++parts;
    }
    EXPECT_EQ(parts, 3);
    wait_game(3.0);
    EXPECT_EQ(engine.find_by_name("ai_car_explosion"), nullptr) << "burnt out";
}

}  // namespace
}  // namespace vk
