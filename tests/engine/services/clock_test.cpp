// The clock's saved text form both ways, calendar fields in UTC and local time, and damaged text.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/services/system_clock.h"
#include "tests/engine/services/fixed_clock.h"

namespace vk {
namespace {

using namespace std::chrono;
using testing::FixedClock;

TimePoint utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *Clock::from_utc(
        {.year = y, .month = mo, .day = d, .hour = h, .minute = mi, .second = s});
}

TEST(ServicesClock, TextRoundTripsToTheSecond) {
    struct Case {
        const char* name;
        TimePoint moment;
        int offset_minutes;
        const char* text;
    };
    const Case cases[] = {
        {"release_day_utc", utc(2016, 5, 28, 17, 59, 58), 0, "05/28/2016 17:59:58"},
        {"leap_day", utc(2024, 2, 29, 12, 0, 0), 0, "02/29/2024 12:00:00"},
        {"east_of_utc_crosses_the_year", utc(2023, 12, 31, 22, 30, 0), 120, "01/01/2024 00:30:00"},
        {"west_of_utc_crosses_back", utc(2024, 1, 1, 2, 0, 0), -300, "12/31/2023 21:00:00"},
        {"before_1970", utc(1969, 7, 20, 20, 17, 40), 0, "07/20/1969 20:17:40"},
        {"midnight", utc(2020, 3, 1), 0, "03/01/2020 00:00:00"},
    };
    for (const Case& c : cases) {
        FixedClock clock(c.moment, c.offset_minutes);
        EXPECT_EQ(clock.format_local(c.moment), c.text) << c.name;
        EXPECT_EQ(clock.parse_local(c.text), c.moment) << c.name;
    }

    // Parts of a second are not kept; the text names the whole second, earlier moments included.
    FixedClock clock;
    const TimePoint with_fraction = utc(2016, 5, 28, 10, 0, 0) + milliseconds(999);
    EXPECT_EQ(clock.parse_local(clock.format_local(with_fraction)), utc(2016, 5, 28, 10, 0, 0));
    const TimePoint before_epoch = utc(1969, 12, 31, 23, 59, 59) + milliseconds(500);
    EXPECT_EQ(clock.format_local(before_epoch), "12/31/1969 23:59:59");
}

TEST(ServicesClock, DamagedTextGivesNothing) {
    const char* bad[] = {
        "",
        "garbage",
        "05/28/2016",             // no time
        "05/28/2016 17:59",       // no seconds
        "5/28/2016 17:59:58",     // single-digit month
        "05/28/16 17:59:58",      // two-digit year
        "05/28/2016T17:59:58",    // other separator
        "05/28/2016 17:59:58 ",   // trailing space
        " 05/28/2016 17:59:58",   // leading space
        "05/28/2016 17:59:58PM",  // trailing text
        "13/01/2020 00:00:00",    // month 13
        "00/10/2020 00:00:00",    // month 0
        "02/30/2021 10:00:00",    // no 30 February
        "02/29/2023 10:00:00",    // not a leap year
        "02/29/1900 10:00:00",    // century, not a leap year
        "04/31/2020 10:00:00",    // April has 30 days
        "05/28/2016 24:00:00",    // hour 24
        "05/28/2016 17:60:00",    // minute 60
        "05/28/2016 17:59:60",    // second 60
        "-5/28/2016 17:59:58",    // sign
        "05/28/0000 00:00:00",    // year 0
        "01/01/0001 00:00:00",    // a real date, but before what a moment can hold
        "12/31/9999 23:59:59",    // and after
        "\xd9\xa0"
        "5/28/2016 17:59:58",  // a non-ASCII digit
    };
    FixedClock fixed;
    SystemClock system;
    for (const char* text : bad) {
        EXPECT_EQ(fixed.parse_local(text), std::nullopt) << '"' << text << '"';
        EXPECT_EQ(system.parse_local(text), std::nullopt) << '"' << text << '"';
    }
    const std::string with_nul("05/28/2016 17:59:58\0junk", 24);
    EXPECT_EQ(fixed.parse_local(with_nul), std::nullopt);
    EXPECT_EQ(fixed.parse_local(std::string(100000, '9')), std::nullopt);
}

TEST(ServicesClock, CalendarFieldsAndWeekdays) {
    // 28 May 2016 was a Saturday.
    const TimePoint saturday_night = utc(2016, 5, 28, 23, 30, 0);
    const CalendarTime as_utc = FixedClock(saturday_night).utc_now();
    EXPECT_EQ(as_utc.weekday, 6);
    EXPECT_TRUE(as_utc.is_weekend());
    EXPECT_EQ(as_utc.day, 28);

    // An hour east of UTC it is already Sunday; the UTC date does not move.
    FixedClock east(saturday_night, 60);
    EXPECT_EQ(east.local_now().weekday, 0);
    EXPECT_EQ(east.local_now().day, 29);
    EXPECT_EQ(east.utc_now().day, 28);

    const CalendarTime monday = FixedClock(utc(2016, 5, 30, 9)).local_now();
    EXPECT_EQ(monday.weekday, 1);
    EXPECT_FALSE(monday.is_weekend());

    // The earliest moment a clock can hold still has calendar fields.
    const CalendarTime earliest = Clock::to_utc(TimePoint::min());
    EXPECT_TRUE(earliest.is_valid());
    EXPECT_LT(earliest.year, 1700);
}

// SystemClock follows the zone the device is set to; these zones need no zone files.
class ServicesSystemClock : public ::testing::Test {
protected:
    void set_zone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    void SetUp() override {
        const char* old = std::getenv("TZ");
        had_zone_ = old != nullptr;
        if (old) old_zone_ = old;
    }
    void TearDown() override {
        if (had_zone_)
            setenv("TZ", old_zone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_zone_ = false;
    std::string old_zone_;
};

TEST_F(ServicesSystemClock, LocalTimeFollowsTheZone) {
    SystemClock clock;
    const TimePoint moment = utc(2016, 5, 28, 22, 15, 30);

    set_zone("UTC0");
    EXPECT_EQ(clock.format_local(moment), "05/28/2016 22:15:30");

    set_zone("XST-3");  // three hours east, no summer time
    EXPECT_EQ(clock.format_local(moment), "05/29/2016 01:15:30");
    EXPECT_EQ(clock.to_local(moment).weekday, 0);
    EXPECT_EQ(clock.parse_local("05/29/2016 01:15:30"), moment);

    set_zone("EST5EDT,M3.2.0,M11.1.0");  // summer time in May, not in January
    EXPECT_EQ(clock.format_local(moment), "05/28/2016 18:15:30");
    EXPECT_EQ(clock.format_local(utc(2016, 1, 10, 12)), "01/10/2016 07:00:00");
    EXPECT_EQ(clock.parse_local("01/10/2016 07:00:00"), utc(2016, 1, 10, 12));

    // One second before 1970 in UTC is a real moment, not mktime's failure value.
    set_zone("UTC0");
    EXPECT_EQ(clock.parse_local("12/31/1969 23:59:59"), utc(1969, 12, 31, 23, 59, 59));

    // Now, saved and read back, is now to the second.
    const TimePoint now = clock.now();
    EXPECT_EQ(clock.parse_local(clock.format_local(now)), floor<seconds>(now));
}

}  // namespace
}  // namespace vk
