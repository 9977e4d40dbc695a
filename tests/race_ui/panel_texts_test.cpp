// What the race panels write: the fast clock's mark, the air-time labels, the stars total, and the
// value displays.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services/memory_pref_store.h"
#include "race_ui/in_game_gui.h"
#include "race_ui/show_values.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

// Checks the strings and totals the race panels show: first three plain functions driven by case
// tables, then show_values scripts on nodes in a real Engine. The table tests need no engine. The
// fixture at the end connects an in-memory preference store to the engine's services; its test
// writes saved values, lets each display show them and reads the Text on the same node.
TEST(FastClockMark, TheFactorWhileTheClockRunsFastAndNothingOtherwise) {
    const struct {
        float time_scale;
        const char* mark;
    } cases[] = {{1.8f, "\u00D71.8"}, {2.0f, "\u00D72"}, {1.5f, "\u00D71.5"}, {1.0f, ""},
                 {0.2f, ""},          {0.0f, ""},        {std::nanf(""), ""}};
    for (const auto& c : cases)
        EXPECT_EQ(fast_clock_mark(c.time_scale), c.mark) << c.time_scale;
}

TEST(AirTimeStatus, LabelsStartAt450) {
    // Each limit is tested on both sides, because the lower bound belongs to the higher label: 749
    // is still good_air_time and 750 is already long_air_time.
    const struct {
        int points;
        const char* label;
    } cases[] = {{449, ""},
                 {450, "good_air_time"},
                 {749, "good_air_time"},
                 {750, "long_air_time"},
                 {999, "long_air_time"},
                 {1000, "insane_air_time"},
                 {-5, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(air_time_status(c.points), c.label) << c.points;
}

TEST(StarsTotal, DigitsOneToThirtyCountAndShortStringsStopAtTheirEnd) {
    const std::string fresh(61, '0');
    std::string three_at_zero = fresh;
    three_at_zero[0] = '3';
    // Totals 3 + 2 - 1 = 4: index 1 gives 3, index 30 gives 2, the 'x' takes one away and the 9 at
    // index 31 is left out.
    std::string mixed = fresh;
    mixed[1] = '3';
    mixed[30] = '2';
    mixed[31] = '9';  // past level 30: not read
    mixed[5] = 'x';   // a non-digit counts -1
    const struct {
        std::string stars;
        int total;
    } cases[] = {{fresh, 0}, {three_at_zero, 0}, {mixed, 4}, {"", 0},
                 {"0", 0},   {"05", 5},          {"0123", 6}};
    for (const auto& c : cases)
        EXPECT_EQ(stars_in(c.stars), c.total) << '"' << c.stars << '"';
}

struct ValueDisplayTest : ::testing::Test {
    ValueDisplayTest() { engine.services().prefs = &prefs; }

    show_values& display(show_values::value_type type) {
        SceneNode* node = engine.create_node("value");
        node->add_script<Text>();
        auto* shown = node->add_script<show_values>();
        shown->type = type;
        shown->show();
        return *shown;
    }

    // Declared before the engine so that it is destroyed after it: the engine's services hold a
    // plain pointer to this store.
    MemoryPrefStore prefs;
    Engine engine;
};

TEST_F(ValueDisplayTest, EachTypeShowsItsKeyAndRefreshesTogether) {
    prefs.set_int(keys::total_coins, 1250);
    prefs.set_int(keys::medic_pack_count, 2);
    prefs.set_int(keys::air_strike_count, 4);
    // Index 0 is skipped, so this string gives 30 and the short one below adds 3, which makes the
    // 33 expected.
    prefs.set_string(keys::stars_value1, "0" + std::string(30, '1'));
    prefs.set_string(keys::stars_value2, "03");  // stored short: read as far as it goes
    show_values& coins = display(show_values::value_type::coins);
    show_values& stars = display(show_values::value_type::stars);
    show_values& medic = display(show_values::value_type::medic);
    show_values& strikes = display(show_values::value_type::airstrike);
    EXPECT_EQ(coins.text->text, "1250");
    EXPECT_EQ(stars.text->text, "33");
    EXPECT_EQ(medic.text->text, "2");
    EXPECT_EQ(strikes.text->text, "4");

    prefs.set_int(keys::total_coins, 10);
    refresh_all_value_displays(engine);
    EXPECT_EQ(coins.text->text, "10");

    show_values& odd = display(show_values::value_type::coins);
    odd.text->text = "as it was";
    // No enumerator is expected to match 9, so show() must log and leave the text alone. The log
    // is cleared first so that the message can only come from this call.
    odd.type = static_cast<show_values::value_type>(9);
    Log::clear();
    odd.show();
    EXPECT_TRUE(Log::contains("select your type"));
    EXPECT_EQ(odd.text->text, "as it was");
}

}  // namespace
}  // namespace vk
