// Garage upgrades on the road: the bought levels change the car's handling in modest, clamped
// steps, and an upgraded car outruns its stock self on the same straight.
#include <gtest/gtest.h>

#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "state/car_upgrades.h"
#include "state/saved_keys.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

TEST(CarUpgrades, LevelsScaleTheStockHandlingInSteps) {
    const CarHandling stock;
    EXPECT_EQ(upgraded_handling(stock, {}).top_speed_kmh, stock.top_speed_kmh);
    EXPECT_EQ(upgraded_handling(stock, {}).engine_force, stock.engine_force);

    const CarHandling top = upgraded_handling(stock, {5, 5, 5, 5});
    EXPECT_FLOAT_EQ(top.top_speed_kmh, stock.top_speed_kmh * (1 + 4 * kSpeedStep));
    EXPECT_FLOAT_EQ(top.engine_force,
                    stock.engine_force * (1 + 4 * kAccelerationStep) * (1 + 4 * kSpeedStep));
    EXPECT_FLOAT_EQ(top.grip, stock.grip * (1 + 4 * kGripStep));
    EXPECT_FLOAT_EQ(top.brake_force, stock.brake_force * (1 + 4 * kBrakesStep));
    // Modest: a fully upgraded car is not a different class of car.
    EXPECT_LT(top.top_speed_kmh, stock.top_speed_kmh * 1.3f);
}

TEST(CarUpgrades, StoredLevelsOutOfRangeAreClampedAndStillDrive) {
    struct Case {
        int stored;
        int read;
    };
    for (const Case c :
         {Case{0, 1}, Case{-7, 1}, Case{3, 3}, Case{5, 5}, Case{99, 5}, Case{2147483647, 5}}) {
        MemoryPrefStore prefs;
        prefs.set_int(keys::weapon_stat(2, keys::stat_speed), c.stored);
        prefs.set_int(keys::weapon_stat(2, keys::stat_brakes), c.stored);
        const UpgradeLevels levels = saved_upgrade_levels(prefs, 2);
        EXPECT_EQ(levels.speed, c.read) << c.stored;
        EXPECT_EQ(levels.brakes, c.read) << c.stored;
        EXPECT_EQ(levels.grip, 1) << "a missing key is the first level";
        EXPECT_EQ(saved_upgrade_levels(prefs, 3).speed, 1) << "another car's keys are its own";
    }
    // A stock car already at the edge of what drives stays drivable.
    CarHandling fast;
    fast.top_speed_kmh = 1000.0f;
    EXPECT_LE(upgraded_handling(fast, {5, 5, 5, 5}).top_speed_kmh, 1000.0f);
}

struct UpgradedCarRaceTest : RaceFixture {
    // Full throttle from the start for `seconds`; how far down the straight the car got.
    float distance_after(float seconds) {
        load_race(1);
        start_race();
        SceneNode* canvas = engine.find_with_tag(ControlCanvas::kTag);
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return 0.0f;
        canvas->get_script<ControlCanvas>()->button("gas")->set_pressed(true);
        SceneNode* car = engine.find_with_tag("car");
        const float start = car->position().z;
        wait_game(seconds);
        return car->position().z - start;
    }
};

TEST_F(UpgradedCarRaceTest, UpgradedCarIsMeasurablyFasterOnTheSameStraight) {
    const float stock = distance_after(3.0f);
    for (std::string_view stat :
         {keys::stat_speed, keys::stat_acceleration, keys::stat_grip, keys::stat_brakes})
        prefs.set_int(keys::weapon_stat(1, stat), kTopUpgradeLevel);
    const float upgraded = distance_after(3.0f);
    EXPECT_GT(stock, 10.0f) << "the stock car drove";
    EXPECT_GT(upgraded, stock * 1.05f) << "stock " << stock << " m, upgraded " << upgraded << " m";
}

}  // namespace
}  // namespace vk
