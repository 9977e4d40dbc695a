// Race times as the HUD, the complete panel and the level buttons write them: m:ss, and m:ss.t
// where the tenths are shown, cut down and never rounded up to the next second.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "state/race_time_text.h"

namespace vk {
namespace {

TEST(RaceTimeText, MinutesAndTwoDigitSecondsCutDown) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double seconds;
        const char* clock;  // the HUD timer
        const char* lap;    // the complete panel and the best times
    } cases[] = {
        {0.0, "0:00", "0:00.0"},      {7.4, "0:07", "0:07.4"},    {34.46, "0:34", "0:34.4"},
        {56.37, "0:56", "0:56.3"},    {59.49, "0:59", "0:59.4"},  {59.5, "0:59", "0:59.5"},
        {59.96, "0:59", "0:59.9"},    {59.999, "0:59", "0:59.9"}, {60.0, "1:00", "1:00.0"},
        {60.2, "1:00", "1:00.2"},     {64.2f, "1:04", "1:04.2"},  {127.0, "2:07", "2:07.0"},
        {3600.4, "60:00", "60:00.4"}, {-3.0, "0:00", "0:00.0"},   {std::nan(""), "0:00", "0:00.0"},
        {inf, "0:00", "0:00.0"},      {-inf, "0:00", "0:00.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(race_timer_text(c.seconds), c.clock) << c.seconds;
        EXPECT_EQ(lap_time_text(c.seconds), c.lap) << c.seconds;
    }
}

// A saved best is a float: 64.2 comes back as 64.19999..., and must still read as 1:04.2.
TEST(RaceTimeText, SavedFloatTimesReadAsTheTimeThatWasSaved) {
    for (int tenths = 0; tenths < 6000; ++tenths) {
        const double seconds = tenths / 10.0;
        EXPECT_EQ(lap_time_text(static_cast<float>(seconds)), lap_time_text(seconds)) << seconds;
    }
}

// The panel's time is the timer's with its tenths: never a second apart.
TEST(RaceTimeText, TheTimerAndThePanelAgreeOnTheSeconds) {
    for (int hundredths = 0; hundredths < 20000; ++hundredths) {
        const double seconds = hundredths / 100.0 + 0.004;
        const std::string clock = race_timer_text(seconds);
        EXPECT_EQ(lap_time_text(seconds).substr(0, clock.size() + 1), clock + ".") << seconds;
    }
}

}  // namespace
}  // namespace vk
