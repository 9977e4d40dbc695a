// Stars and best times in the progress store: they only get better, and stored values the game
// never writes (short or damaged star strings, nonsense times) read as nothing and are mended.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/services/memory_pref_store.h"
#include "state/level_records.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

TEST(LevelRecords, StarsComeFromTheParTimes) {
    struct Case {
        double seconds;
        float three, two;
        int stars;
    };
    // The limits are inclusive: with 40 and 50, a time of 40.0 earns 3 stars, 40.1 and 50.0 earn
    // 2, and 50.1 earns 1. Par times of 0 give 3 stars even for 999 s, and a time that is not a
    // number gets 1.
    const Case cases[] = {
        {30.0, 40, 50, 3}, {40.0, 40, 50, 3}, {40.1, 40, 50, 2},
        {50.0, 40, 50, 2}, {50.1, 40, 50, 1}, {500.0, 40, 50, 1},
        {30.0, 0, 0, 3},   {999.0, 0, 0, 3},  {std::nan(""), 40, 50, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stars_for_time(c.seconds, c.three, c.two), c.stars)
            << c.seconds << " s against " << c.three << "/" << c.two;
}

TEST(LevelRecords, StarsOnlyRiseAndMendTheStringTheyAreWrittenInto) {
    MemoryPrefStore prefs;
    raise_saved_stars(prefs, 2, 4, 2);  // no string yet
    std::string stars = prefs.get_string(keys::stars_value2);
    ASSERT_EQ(stars.size(), 61u);
    // The level number is the index into the string, so level 4 is stars[4].
    EXPECT_EQ(stars[4], '2');
    EXPECT_EQ(saved_stars(prefs, 2, 4), 2);
    raise_saved_stars(prefs, 2, 4, 1);
    EXPECT_EQ(saved_stars(prefs, 2, 4), 2) << "a worse run never lowers them";
    raise_saved_stars(prefs, 2, 4, 3);
    EXPECT_EQ(saved_stars(prefs, 2, 4), 3);
    EXPECT_EQ(saved_stars(prefs, 1, 4), 0) << "another list's string is untouched";
    EXPECT_FALSE(prefs.has(keys::stars_value1));

    prefs.set_string(keys::stars_value3, "0x9");  // short, with a letter and a 9 in it
    // Level 1 is the letter x, which reads as no stars.
    EXPECT_EQ(saved_stars(prefs, 3, 1), 0);
    EXPECT_EQ(saved_stars(prefs, 3, 2), 3) << "more than three reads as three";
    EXPECT_EQ(saved_stars(prefs, 3, 20), 0) << "past the end";
    raise_saved_stars(prefs, 3, 1, 1);
    stars = prefs.get_string(keys::stars_value3);
    EXPECT_EQ(stars.size(), 61u);
    // The x at index 1 becomes the new star and the string is filled up with zeros. The 9 stays as
    // stored; it is capped at three only when read.
    EXPECT_EQ(stars.substr(0, 4), "0190");

    // Modes 0 and 4 and levels 0 and 31 lie just outside the accepted ranges: nothing can be read
    // back after the write.
    for (const auto& [mode, level] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 31}}) {
        raise_saved_stars(prefs, mode, level, 3);
        EXPECT_EQ(saved_stars(prefs, mode, level), 0) << mode << "/" << level;
    }
}

TEST(LevelRecords, TheBestTimeIsKeptUntilBeatenAndNonsenseIsNone) {
    MemoryPrefStore prefs;
    EXPECT_EQ(best_time_key(1, 4), "best_time_normal_4");
    EXPECT_EQ(best_time_key(3, 27), "best_time_pro_27");
    EXPECT_EQ(best_time_key(9, 1), "");
    EXPECT_FALSE(saved_best_time(prefs, 2, 3));
    EXPECT_TRUE(record_time(prefs, 2, 3, 41.25));
    EXPECT_FALSE(record_time(prefs, 2, 3, 45.0));
    EXPECT_FALSE(record_time(prefs, 2, 3, 41.25)) << "a tie is not a new best";
    EXPECT_TRUE(record_time(prefs, 2, 3, 39.5));
    EXPECT_NEAR(*saved_best_time(prefs, 2, 3), 39.5, 1e-4);
    // -1.0 is less than 39.5, so a plain comparison would take it as a new best; the value itself
    // has to be checked first.
    EXPECT_FALSE(record_time(prefs, 2, 3, -1.0));
    EXPECT_FALSE(record_time(prefs, 2, 3, std::numeric_limits<double>::infinity()));

    const std::string key = best_time_key(1, 1);
    for (const PrefValue& stored : {PrefValue{-3.0f}, PrefValue{0.0f}, PrefValue{std::nanf("")},
                                    PrefValue{1e30f}, PrefValue{std::string("fast")}}) {
        // Writes the raw value, even a string where a number belongs. Each round also overwrites
        // the 60.0 recorded by the round before, so every record_time here starts from nonsense.
        prefs.write(key, stored);
        EXPECT_FALSE(saved_best_time(prefs, 1, 1));
        EXPECT_TRUE(record_time(prefs, 1, 1, 60.0)) << "nonsense is beaten by any real time";
    }
}

TEST(LevelRecords, StarsReadAsFilledAndEmptyMarks) {
    // There are three marks in all, the earned ones first: 2 gives two filled and one empty.
    EXPECT_EQ(star_marks(2), "\u25C6\u25C6\u25C7");
}

}  // namespace
}  // namespace vk
