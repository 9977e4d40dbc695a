/*
 * Builds the text of composed keys, pairs plain keys with their kinds, and supplies the starting
 * values of a progress file. The two first-run functions only return lists; apply_first_run_values
 * does the writing and passes over keys the store already has. The first writer therefore wins,
 * and the start-up list has to be applied before the main menu's. The last two functions chain:
 * one turns a mode into its unlock key, the other reads that key as an open level.
 */
#include "state/saved_keys.h"

#include <algorithm>
#include <array>

namespace vk {

namespace keys {

std::string weapons_unlocked(int car) {
    return "weapons_unlocked_" + std::to_string(car);
}
std::string characters_unlocked(int car) {
    return "characters_unlocked_" + std::to_string(car);
}
// The stat is copied into a string because a string and a string_view do not join with +. It is
// not checked, so a misspelt stat quietly names another key.
std::string weapon_stat(int car, std::string_view stat) {
    return "weapon_" + std::to_string(car) + "_" + std::string(stat);
}
// Cannot go through weapon_stat: that would give "weapon_3_stability", a different key from
// "weapon_3stability", and the saved level would not be found.
std::string weapon_stability(int car) {
    return "weapon_" + std::to_string(car) + "stability";
}
std::string video_ads(int offer) {
    return std::to_string(offer) + "VideoAds";
}
std::string level_fail_count(int level) {
    return "level_no_" + std::to_string(level) + "_fail_count";
}

}  // namespace keys

namespace {

constexpr PrefKind kInt = PrefKind::Int;
constexpr PrefKind kFloat = PrefKind::Float;
constexpr PrefKind kString = PrefKind::String;

// Kinds here have to agree with how a key is read and written elsewhere, including the literals in
// the first-run lists: fake_loading_time_factor is a float, hence 6.0f there. Composed keys are
// left out, as their number varies.
constexpr auto kPlainKeys = std::to_array<SavedKeyInfo>({
    // Progress
    {keys::levels_unlocked, kInt},
    {keys::levels_rampmode_unlocked, kInt},
    {keys::levels_promode_unlocked, kInt},
    {keys::stars_value1, kString},
    {keys::stars_value2, kString},
    {keys::stars_value3, kString},
    {keys::level_start_count, kInt},
    {keys::playing_first_time, kInt},
    {keys::level_revive, kInt},
    // Coins and consumables
    {keys::total_coins, kInt},
    {keys::air_strike_count, kInt},
    {keys::medic_pack_count, kInt},
    {keys::grenade_count, kInt},
    {keys::rocket_count, kInt},
    {keys::shield_count, kInt},
    // Fortune wheel
    {keys::first_spin, kInt},
    {keys::last_spin_time, kString},
    {keys::wheel_prize_owed, kInt},
    // Car choice and upgrades
    {keys::weapon_sel_1, kInt},
    {keys::my_weapon, kInt},
    {keys::second_current_weapon, kInt},
    {keys::time_offer, kInt},
    {keys::tank_explosives, kInt},
    // Settings
    {keys::music_value, kFloat},
    {keys::sound_value, kFloat},
    {keys::sen_value, kFloat},
    {keys::control_type, kInt},
    {keys::language_selected, kInt},
    {keys::music_switch, kString},
    {keys::sound_switch, kString},
    {keys::fake_loading_time_factor, kFloat},
    {keys::level_end_total_fps, kFloat},
    {keys::tutorial, kInt},
    {keys::tut, kInt},
    {keys::fullscreen, kInt},
    // Advertising and analytics counters
    {keys::admob_ad_count, kInt},
    {keys::velmo_ad_count, kInt},
    {keys::home_ad_count, kInt},
    {keys::reward_ad_count, kInt},
    {keys::counter_for_level_start, kInt},
    // Consent, country and release gate
    {keys::consent, kInt},
    {keys::player_consent, kInt},
    {keys::consent_taken_or_not, kInt},
    {keys::which_country, kString},
    {keys::dev_rel, kInt},
    // Prompts
    {keys::yes_no_rate_us, kInt},
    {keys::rate_us_pressed, kInt},
    {keys::like_game, kString},
    {keys::special_offer_level_counter, kInt},
    {keys::video_watched, kInt},
    // The desktop game's own settings
    {keys::render_scale, kFloat},
});

// One digit per level and list; position 0 is never read.
constexpr size_t kStarsLength = 61;

// Leaves `always` at false, so the entry yields to a stored value. An entry that must overwrite is
// spelled out with its third field instead.
FirstRunValue value(std::string_view key, PrefValue v) {
    return {std::string(key), std::move(v)};
}

}  // namespace

std::span<const SavedKeyInfo> plain_saved_keys() {
    return kPlainKeys;
}

// do_not_increase_coins counts only in debug or testing mode; set alone, it still gives 10.
int startup_default_coins(const StartupPrefsOptions& options) {
    if (!options.debug_or_testing_mode) return 10;
    return options.do_not_increase_coins ? 20 : 999999;
}

// A changed default reaches only files that lack the key; players who already have it keep their
// old value. Only the car 1 entry overwrites.
std::vector<FirstRunValue> startup_first_run_values(const StartupPrefsOptions& options) {
    const std::string no_stars(kStarsLength, '0');
    return {
        value(keys::level_fail_count(1), 1),
        value(keys::level_fail_count(2), 1),
        value(keys::level_fail_count(3), 1),
        value(keys::level_fail_count(4), 1),
        value(keys::level_fail_count(5), 1),
        value(keys::stars_value1, no_stars),
        value(keys::stars_value2, no_stars),
        value(keys::stars_value3, no_stars),
        value(keys::tutorial, 0),
        // Car 1 is owned on every launch, whatever the store says.
        {keys::weapons_unlocked(1), 1, /*always=*/true},
        value(keys::admob_ad_count, 1),
        value(keys::velmo_ad_count, 1),
        value(keys::home_ad_count, 1),
        value(keys::reward_ad_count, 1),
        value(keys::level_start_count, 1),
        value(keys::consent, -1),
        value(keys::which_country, std::string()),
        value(keys::fake_loading_time_factor, 6.0f),
        value(keys::total_coins, startup_default_coins(options)),
        value(keys::level_end_total_fps, 60.0f),
        // The routine tests the country a second time; by then it always exists.
        value(keys::which_country, std::string()),
        value(keys::levels_unlocked, 1),
        value(keys::levels_rampmode_unlocked, 1),
        value(keys::levels_promode_unlocked, 1),
        value(keys::air_strike_count, 2),
        value(keys::medic_pack_count, 3),
        value(keys::yes_no_rate_us, options.can_show_direct_rate_us ? 1 : -1),
        value(keys::sound_value, 0.5f),
        value(keys::music_value, 0.5f),
        value(keys::grenade_count, 2),
        value(keys::tut, 0),
        value(keys::rate_us_pressed, 0),
        value(keys::sen_value, 0.5f),
    };
}

// Once the start-up list has been applied, just consent_taken_or_not, control_type and
// playing_first_time are still missing from a new file. The other entries then do nothing:
// air_strike_count stays 2, not 1, and both volumes stay 0.5, not 1.
std::vector<FirstRunValue> main_menu_first_run_values() {
    return {
        value(keys::consent_taken_or_not, 1),
        value(keys::control_type, 0),
        value(keys::sen_value, 0.5f),
        value(keys::playing_first_time, 1),
        value(keys::total_coins, 10),
        value(keys::air_strike_count, 1),
        value(keys::medic_pack_count, 2),
        value(keys::grenade_count, 2),
        value(keys::tut, 0),
        value(keys::rate_us_pressed, 0),
        value(keys::music_value, 1.0f),
        value(keys::sound_value, 1.0f),
    };
}

std::vector<std::string> apply_first_run_values(PrefStore& store,
                                                std::span<const FirstRunValue> values) {
    std::vector<std::string> written;
    // The defaults of a first start go in as one save: one commit rather than one a value.
    PrefChange change(store);
    for (const FirstRunValue& entry : values) {
        // Presence decides, not the value: a player who spent down to 0 coins keeps 0 and is not
        // handed the default again.
        if (!entry.always && store.has(entry.key)) continue;
        store.write(entry.key, entry.value);
        // Entries marked `always` are reported on every call, so a non-empty result does not mean
        // a first start; look for the particular key.
        written.push_back(entry.key);
    }
    return written;
}

// A missing key gives 1 through the default, and max lifts a stored 0 or -3 to 1. There is no
// upper limit: 999 comes back as 999, whatever the list's length.
int read_unlocked_level(const PrefStore& prefs, std::string_view unlock_key) {
    return std::max(1, prefs.get_int(unlock_key, 1));
}

// The views refer to constants that last for the whole program, so they may be kept. Test for an
// empty result before using it as a key.
std::string_view unlock_key_of_mode(int mode) {
    switch (mode) {
        case 1:
            return keys::levels_unlocked;
        case 2:
            return keys::levels_rampmode_unlocked;
        case 3:
            return keys::levels_promode_unlocked;
        default:
            return {};
    }
}

}  // namespace vk
