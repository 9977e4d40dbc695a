// The shipped cars as the garage offers them: a free car to start with, each next car dearer, the
// last one a long save, and no two cars that show the same stat bars on their cards.
#include <gtest/gtest.h>

#include <vector>

#include "economy/car_stats.h"
#include "race_ui/in_game_gui.h"
#include "scenes/content/load_content.h"

namespace vk {
namespace {

const Content& data_content() {
    static const Content content = load_content(VK_SOURCE_DATA_DIR);
    return content;
}

TEST(CarLineup, PricesRiseFromAFreeCarToOneWorthSavingFor) {
    const std::map<int, CarData>& cars = data_content().cars;
    ASSERT_EQ(cars.size(), 8u);
    ASSERT_EQ(cars.begin()->first, 1);
    EXPECT_EQ(cars.begin()->second.price, 0);
    int previous = -1;
    for (const auto& [number, car] : cars) {
        EXPECT_GT(car.price, previous) << "car " << number << " is no dearer than the one before";
        previous = car.price;
    }
    // Winning every level of all three lists once pays less than the dearest car.
    const int every_first_win = kLevelModes * kLevelsPerMode * InGameGUI::kFirstWinCoinsMax;
    EXPECT_GT(cars.rbegin()->second.price, every_first_win);
}

TEST(CarLineup, NoTwoCarsShowTheSameStatBars) {
    const std::map<int, CarData>& cars = data_content().cars;
    std::vector<CarHandling> lineup;
    for (const auto& [number, car] : cars)
        lineup.push_back(car.handling);
    std::vector<std::pair<int, CarStatBars>> bars;
    for (const auto& [number, car] : cars)
        bars.push_back({number, car_stat_bars(car.handling, lineup)});
    for (size_t a = 0; a < bars.size(); ++a)
        for (size_t b = a + 1; b < bars.size(); ++b) {
            const CarStatBars& x = bars[a].second;
            const CarStatBars& y = bars[b].second;
            EXPECT_FALSE(x.speed == y.speed && x.acceleration == y.acceleration &&
                         x.grip == y.grip && x.brakes == y.brakes)
                << "cars " << bars[a].first << " and " << bars[b].first << " look alike";
        }
}

}  // namespace
}  // namespace vk
