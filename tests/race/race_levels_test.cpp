// Every level in data/ played as a race: the real scene, the real car, the autopilot from the
// start button to the complete panel, and the unlock it earns.
#include <gtest/gtest.h>

#include "app/demo_run.h"
#include "engine/messages.h"
#include "engine/ui/ui_query.h"
#include "race/car_status.h"
#include "race/enemy_bullet_mover.h"
#include "race/level_scripts.h"
#include "scenes/content/load_content.h"
#include "scenes/race_content_files.h"
#include "state/saved_keys.h"
#include "tests/race/level_sweep.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

using testing::data_content;
using testing::every_level;
using testing::level_name;
using testing::LevelChoice;

struct RaceLevels : RaceFixture, ::testing::WithParamInterface<LevelChoice> {
    RaceLevels() { content = race_content_from(data_content()); }
};

TEST_P(RaceLevels, AutopilotWinsFromTheStartButtonAndOpensTheNextLevel) {
    const auto [mode, level] = GetParam();
    const std::string_view key = mode == 1   ? keys::levels_unlocked
                                 : mode == 2 ? keys::levels_rampmode_unlocked
                                             : keys::levels_promode_unlocked;
    prefs.set_int(key, level);
    load_race(level, mode);
    ASSERT_TRUE(testing::start_with_autopilot(engine));
    for (int guard = 0; guard < 60 * 120 && !gui()->is_game_ended; ++guard)
        frames(1);
    ASSERT_TRUE(gui()->is_game_ended);
    EXPECT_TRUE(gui()->game_status);
    EXPECT_TRUE(shown("level_success_panel"));
    EXPECT_EQ(prefs.get_int(key), level + 1);
}

// A level's computer cars in the real race: placed by the level, held through the countdown, then
// driving their loops; a hit that takes their health leaves a wreck.
TEST_F(RaceFixture, ComputerCarsWaitForTheStartThenDriveAndCanBeWrecked) {
    content = race_content_from(data_content());
    const LevelData* data = data_content().level(1, 2);
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->ai_cars.empty());
    load_race(2, 1);
    std::vector<SceneNode*> cars = engine.find_all_with_tag("AI_Car");
    ASSERT_EQ(cars.size(), data->ai_cars.size());
    SceneNode* level = engine.find_with_tag("Car_Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->get_script<Vehicle_LevelScript>()->Level_Ai_Cars.size(), cars.size());
    std::vector<glm::vec3> starts;
    for (SceneNode* car : cars) {
        starts.push_back(car->position());
        auto* status = car->get_script<CarStatus>();
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(status->Is_AiCar);
    }

    // The player's gun would shoot them as they pass: this test is about the cars themselves.
    engine.find_by_name("aim_zone")->set_active(false);
    start_race();
    for (size_t i = 0; i < cars.size(); ++i)
        EXPECT_LT(glm::length(cars[i]->position() - starts[i]), 1.5f) << "moved in the countdown";
    wait_game(8.0);
    for (size_t i = 0; i < cars.size(); ++i)
        EXPECT_GT(glm::length(cars[i]->position() - starts[i]), 15.0f) << "car " << i << " stood";

    const glm::vec3 at = cars[0]->position();
    send_message(cars[0], "make_damage", 150.0f);
    frames(2);
    EXPECT_EQ(engine.find_all_with_tag("AI_Car").size(), cars.size() - 1);
    SceneNode* wreck = engine.find_by_name("ai_car_wreck");
    ASSERT_NE(wreck, nullptr);
    EXPECT_LT(glm::length(wreck->position() - at), 3.0f);
}

// The car gun in the real race: quiet through the countdown, then it shoots a computer car that
// comes into its aim zone until the car is wrecked.
TEST_F(RaceFixture, ThePlayersGunWrecksAComputerCarThatComesIntoItsAim) {
    content = race_content_from(data_content());
    load_race(2, 1);
    const size_t computer_cars = engine.find_all_with_tag("AI_Car").size();
    ASSERT_GT(computer_cars, 0u);
    start_race();
    EXPECT_TRUE(engine.find_scripts<enemy_bullet_mover>().empty()) << "fired in the countdown";
    wait_game(20.0);
    EXPECT_LT(engine.find_all_with_tag("AI_Car").size(), computer_cars);
    EXPECT_NE(engine.find_by_name("ai_car_wreck"), nullptr);
}

// The third level's shuttles: they circle their yard from the level's first frame, on their
// wheels' height rather than in the ground, never pushed off their line; the gun wrecks them too.
TEST_F(RaceFixture, ShuttlesCircleTheirYardAndFallToTheGun) {
    content = race_content_from(data_content());
    load_race(3, 1);
    std::vector<SceneNode*> cars = engine.find_all_with_tag("AI_Car");
    ASSERT_EQ(cars.size(), 2u);
    const glm::vec3 start = cars[0]->position();
    float lowest = 1e9f, travelled = 0.0f;
    glm::vec3 last = start;
    for (int frame = 0; frame < 240; ++frame) {
        frames(1);
        for (SceneNode* car : cars) {
            lowest = std::min(lowest, car->position().y);
            EXPECT_GT(car->position().x, 12.0f) << "left its yard";
        }
        travelled += glm::length(cars[0]->position() - last);
        last = cars[0]->position();
    }
    EXPECT_GT(travelled, 18.0f) << "did not drive";  // 4 s at 5 m/s
    EXPECT_GT(lowest, 0.3f) << "sank into the yard";
    EXPECT_LT(lowest, 1.0f) << "floats over the yard";

    start_race();
    start_autopilot(engine);
    wait_game(20.0);
    EXPECT_LT(engine.find_all_with_tag("AI_Car").size(), cars.size());
    EXPECT_NE(engine.find_by_name("ai_car_wreck"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Data, RaceLevels, ::testing::ValuesIn(every_level()), level_name);

}  // namespace
}  // namespace vk
