/*
 * Pins down the names, kinds and order of the saved keys and what a launch writes into a store.
 * The list functions return key and value pairs, apply_first_run_values puts them into a
 * MemoryPrefStore and returns the keys it wrote, and the tests read both that result and the
 * store. An entry is written when its key is missing, or on each pass when it is marked always.
 * The tests share no store, so the order in which they run does not matter.
 */
#include "state/saved_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/services/memory_pref_store.h"

namespace vk {
namespace {

// Keeps the order and any repeats of the entries, so comparing the result with a literal list
// checks both.
std::vector<std::string> keys_of(const std::vector<FirstRunValue>& values) {
    std::vector<std::string> out;
    for (const auto& v : values)
        out.push_back(v.key);
    return out;
}

bool contains(const std::vector<std::string>& list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

TEST(SavedKeys, ComposedKeysJoinTextAndAPlainDecimal) {
    // The wanted texts are spelled out instead of being built from the same helpers, because a
    // changed spelling would stop finding values that are already saved. The shapes are irregular:
    // weapon_stat puts an underscore before the stat, weapon_stability has none, and video_ads
    // starts with the number. The two-digit numbers show that nothing is padded or cut.
    const std::pair<std::string, std::string> cases[] = {
        {keys::weapons_unlocked(1), "weapons_unlocked_1"},
        {keys::weapons_unlocked(10), "weapons_unlocked_10"},
        {keys::characters_unlocked(12), "characters_unlocked_12"},
        {keys::weapon_stat(3, keys::stat_clipsize), "weapon_3_clipsize"},
        {keys::weapon_stat(3, keys::stat_damage), "weapon_3_damage"},
        {keys::weapon_stat(7, keys::stat_zoom), "weapon_7_zoom"},
        {keys::weapon_stat(2, keys::stat_nos), "weapon_2_nos"},
        {keys::weapon_stability(2), "weapon_2stability"},
        {keys::video_ads(3), "3VideoAds"},
        {keys::video_ads(20), "20VideoAds"},
        {keys::level_fail_count(5), "level_no_5_fail_count"},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}

TEST(SavedKeys, PlainKeysAreUniqueAndTheListsWriteTheirKinds) {
    std::set<std::string_view> names;
    // insert gives false in second when an equal name is already in the set, so the message names
    // the repeated key.
    for (const SavedKeyInfo& key : plain_saved_keys())
        EXPECT_TRUE(names.insert(key.name).second) << "listed twice: " << key.name;

    // Gives nullopt for a name outside the plain list, which the caller below takes to be a
    // composed key.
    auto kind_of = [](std::string_view name) -> std::optional<PrefKind> {
        for (const SavedKeyInfo& key : plain_saved_keys())
            if (key.name == name) return key.kind;
        return std::nullopt;
    };
    // Both lists go into one vector; a key that both of them name, such as total_coins, is checked
    // once for each list.
    std::vector<FirstRunValue> all = startup_first_run_values({});
    for (auto& v : main_menu_first_run_values())
        all.push_back(v);
    for (const FirstRunValue& entry : all) {
        SCOPED_TRACE(entry.key);
        // Composed keys in the lists (fail counts, owned cars) are all int.
        const PrefKind want = kind_of(entry.key).value_or(PrefKind::Int);
        // The kind comes from the stored value itself, so a float key such as sound_value listed
        // with a plain int would fail here.
        EXPECT_EQ(pref_kind_of(entry.value), want);
    }
}

TEST(SavedKeys, FirstRunListsKeepTheirRoutinesOrder) {
    // Holds 33 entries but 32 different keys, since which_country stands in two places. The repeat
    // is part of the expected order and must not be tidied away.
    const std::vector<std::string> startup = {"level_no_1_fail_count",
                                              "level_no_2_fail_count",
                                              "level_no_3_fail_count",
                                              "level_no_4_fail_count",
                                              "level_no_5_fail_count",
                                              "stars_value1",
                                              "stars_value2",
                                              "stars_value3",
                                              "tutorial",
                                              "weapons_unlocked_1",
                                              "Admob_ad_count",
                                              "Velmo_ad_count",
                                              "Home_ad_count",
                                              "Reward_ad_count",
                                              "level_start_count",
                                              "consent",
                                              "which_country",
                                              "fake_loading_time_factor",
                                              "total_coins",
                                              "level_end_total_fps",
                                              "which_country",
                                              "levels_unlocked",
                                              "levels_rampmode_unlocked",
                                              "levels_promode_unlocked",
                                              "air_strike_count",
                                              "medic_pack_count",
                                              "yes_no_rate_us",
                                              "sound_value",
                                              "music_value",
                                              "grenade_count",
                                              "tut",
                                              "rate_us_pressed",
                                              "sen_value"};
    // Nine of these twelve keys are also in the startup list; consent_taken_or_not, control_type
    // and Playing_first_time are the other three.
    const std::vector<std::string> main_menu = {
        "consent_taken_or_not", "control_type",  "sen_value",
        "Playing_first_time",   "total_coins",   "air_strike_count",
        "medic_pack_count",     "grenade_count", "tut",
        "rate_us_pressed",      "music_value",   "sound_value"};
    EXPECT_EQ(keys_of(startup_first_run_values({})), startup);
    EXPECT_EQ(keys_of(main_menu_first_run_values()), main_menu);

    // Only the owned first car is written every launch.
    for (const FirstRunValue& v : startup_first_run_values({}))
        EXPECT_EQ(v.always, v.key == "weapons_unlocked_1") << v.key;
    // With no entry marked always, the main menu list can only fill gaps and never replaces a
    // value already in the store.
    for (const FirstRunValue& v : main_menu_first_run_values())
        EXPECT_FALSE(v.always) << v.key;
}

TEST(SavedKeys, AFreshInstallKeepsTheStartupValuesOverTheMainMenus) {
    MemoryPrefStore store;
    const auto startup = startup_first_run_values({});
    const auto main_menu = main_menu_first_run_values();
    // The startup list has to go in first: whichever list reaches a shared key first decides its
    // value, and the later one finds the key present.
    apply_first_run_values(store, startup);
    const auto menu_written = apply_first_run_values(store, main_menu);

    struct Expected {
        // Copies the key into a string of its own, because a composed key such as
        // level_fail_count(1) may be a temporary that is gone once the array has been built.
        Expected(std::string_view k, PrefValue v) : key(k), value(std::move(v)) {}
        std::string key;
        PrefValue value;
    };
    const Expected expected[] = {
        {keys::total_coins, 10},
        {keys::air_strike_count, 2},
        {keys::medic_pack_count, 3},
        {keys::grenade_count, 2},
        {keys::music_value, 0.5f},
        {keys::sound_value, 0.5f},
        {keys::sen_value, 0.5f},
        {keys::stars_value1, std::string(61, '0')},
        {keys::stars_value3, std::string(61, '0')},
        {keys::level_fail_count(1), 1},
        {keys::level_fail_count(5), 1},
        {keys::weapons_unlocked(1), 1},
        {keys::levels_unlocked, 1},
        {keys::level_start_count, 1},
        {keys::consent, -1},
        {keys::which_country, std::string()},
        {keys::fake_loading_time_factor, 6.0f},
        {keys::level_end_total_fps, 60.0f},
        {keys::yes_no_rate_us, -1},
        // Only the main menu names these.
        {keys::consent_taken_or_not, 1},
        {keys::control_type, 0},
        {keys::playing_first_time, 1},
    };
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(std::string(key));
        // Compares the whole PrefValue rather than the result of one typed getter.
        EXPECT_EQ(store.read(key), value);
    }
    // Of the twelve main menu entries, nine find their key already there, so three are written,
    // and they are reported in list order.
    EXPECT_EQ(menu_written, (std::vector<std::string>{"consent_taken_or_not", "control_type",
                                                      "Playing_first_time"}));
    // Neither list names level_revive, so it stays absent even after both passes, and get_int
    // gives 0 for it.
    EXPECT_FALSE(store.has(keys::level_revive));
    EXPECT_EQ(store.get_int(keys::level_revive), 0);
}

TEST(SavedKeys, StartupCoinsAndRatePromptFollowTheScenesSettings) {
    struct Case {
        StartupPrefsOptions options;
        int coins;
        int rate_us;
    };
    // The coins depend on the first two flags together: with the first off they stay at 10
    // whatever the second says, and with it on the second brings 999999 down to 20. The last row
    // has the second flag on and still expects -1, which shows that the prompt value follows the
    // third flag alone.
    const Case cases[] = {
        {{false, false, false}, 10, -1},
        {{false, true, true}, 10, 1},
        {{true, false, false}, 999999, -1},
        {{true, true, false}, 20, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.options.debug_or_testing_mode << c.options.do_not_increase_coins
                     << c.options.can_show_direct_rate_us);
        // Each case needs an empty store. In a shared one total_coins would exist after the first
        // case, and the third would read 10 instead of 999999.
        MemoryPrefStore store;
        apply_first_run_values(store, startup_first_run_values(c.options));
        EXPECT_EQ(store.get_int(keys::total_coins), c.coins);
        EXPECT_EQ(store.get_int(keys::yes_no_rate_us), c.rate_us);
    }
}

TEST(SavedKeys, ALaterLaunchWritesOnlyTheFirstCarAndKeepsProgress) {
    MemoryPrefStore store;
    const auto startup = startup_first_run_values({});
    apply_first_run_values(store, startup);
    // These three values differ from the first-run ones, so a rewrite and a kept value can be told
    // apart afterwards: the car must go from 0 back to 1, while 5400 coins must not return to 10.
    store.set_int(keys::weapons_unlocked(1), 0);
    store.set_int(keys::total_coins, 5400);
    store.set_float(keys::sound_value, 0.2f);

    const auto written = apply_first_run_values(store, startup);
    // An entry marked always is reported as written even though its key was present.
    EXPECT_EQ(written, std::vector<std::string>{"weapons_unlocked_1"});
    EXPECT_EQ(store.get_int(keys::weapons_unlocked(1)), 1);
    EXPECT_EQ(store.get_int(keys::total_coins), 5400);
    EXPECT_EQ(store.get_float(keys::sound_value), 0.2f);
}

TEST(SavedKeys, TheWrittenKeysTellWhetherAVolumeWasSet) {
    MemoryPrefStore fresh;
    const auto first = apply_first_run_values(fresh, startup_first_run_values({}));
    EXPECT_TRUE(contains(first, keys::sound_value));
    EXPECT_TRUE(contains(first, keys::music_value));
    // Of the 33 entries, the first which_country writes the key and the second finds it there,
    // which leaves 32 written keys.
    EXPECT_EQ(first.size(), startup_first_run_values({}).size() - 1)  // the country is tested twice
        << "every key was missing once";

    MemoryPrefStore returning;
    // Only the music volume exists beforehand, so the same pass must report the sound key and
    // leave the music key out.
    returning.set_float(keys::music_value, 0.8f);
    const auto later = apply_first_run_values(returning, startup_first_run_values({}));
    EXPECT_TRUE(contains(later, keys::sound_value));
    EXPECT_FALSE(contains(later, keys::music_value));
}

}  // namespace
}  // namespace vk
