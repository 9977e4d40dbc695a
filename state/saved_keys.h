// Every key the game keeps in the preference store: its text, its kind, and the first-run values
// that the start-up scene and the main menu write.
//
// Scripts name keys only through this file, so a key's text is written once and a typo is a
// compile error. Composed keys join fixed text and a decimal number with no separator and no
// leading zeros ("weapons_unlocked_" + 3 is "weapons_unlocked_3").
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/pref_store.h"

namespace vk {

namespace keys {

// Progress
inline constexpr std::string_view levels_unlocked = "levels_unlocked";  // normal list, 1-based
inline constexpr std::string_view levels_rampmode_unlocked = "levels_rampmode_unlocked";
inline constexpr std::string_view levels_promode_unlocked = "levels_promode_unlocked";
inline constexpr std::string_view stars_value1 = "stars_value1";  // one digit per level
inline constexpr std::string_view stars_value2 = "stars_value2";
inline constexpr std::string_view stars_value3 = "stars_value3";
inline constexpr std::string_view level_start_count = "level_start_count";  // next start owed
inline constexpr std::string_view playing_first_time = "Playing_first_time";
inline constexpr std::string_view level_revive = "level_revive";  // never written: reads 0

// Coins and consumables
inline constexpr std::string_view total_coins = "total_coins";
inline constexpr std::string_view air_strike_count = "air_strike_count";
inline constexpr std::string_view medic_pack_count = "medic_pack_count";
inline constexpr std::string_view grenade_count = "grenade_count";
inline constexpr std::string_view rocket_count = "rocket_count";  // never written: reads 0
inline constexpr std::string_view shield_count = "shield_count";  // never written: reads 0

// Fortune wheel
inline constexpr std::string_view first_spin = "FirstSpin";
inline constexpr std::string_view last_spin_time = "LastSpinTime";  // platform date-time text
// Coins a wheel turn or slot play under way will pay; gone once paid (state/wheel_prize.h).
inline constexpr std::string_view wheel_prize_owed = "wheel_prize_owed";

// Car choice and upgrades (the garage keeps its cars under weapon names)
inline constexpr std::string_view weapon_sel_1 = "weapon_sel_1";  // chosen car number
inline constexpr std::string_view my_weapon = "MyWeapon";
inline constexpr std::string_view second_current_weapon = "Second_current_weapon";
inline constexpr std::string_view time_offer = "timeOffer";  // 1 once the offer panel showed
inline constexpr std::string_view tank_explosives = "TankExplosives";

// Settings
inline constexpr std::string_view music_value = "music_value";    // volume 0.0 to 1.0
inline constexpr std::string_view sound_value = "sound_value";    // volume 0.0 to 1.0
inline constexpr std::string_view sen_value = "sen_value";        // sensitivity slider
inline constexpr std::string_view control_type = "control_type";  // 0 buttons .. 3 joystick
inline constexpr std::string_view language_selected = "language_selected";
inline constexpr std::string_view music_switch = "Music";  // "yes" muted, "no" playing
inline constexpr std::string_view sound_switch = "Sound";  // "yes" muted, "no" playing
inline constexpr std::string_view fake_loading_time_factor = "fake_loading_time_factor";
inline constexpr std::string_view level_end_total_fps = "level_end_total_fps";
inline constexpr std::string_view tutorial = "tutorial";
inline constexpr std::string_view tut = "tut";
// The desktop's own: 1 fills the screen, 0 (or missing) is a window. Outside the phone game's keys.
inline constexpr std::string_view fullscreen = "fullscreen";

// Advertising and analytics counters
inline constexpr std::string_view admob_ad_count = "Admob_ad_count";
inline constexpr std::string_view velmo_ad_count = "Velmo_ad_count";
inline constexpr std::string_view home_ad_count = "Home_ad_count";
inline constexpr std::string_view reward_ad_count = "Reward_ad_count";
inline constexpr std::string_view counter_for_level_start = "CounterForLevelStart";

// Consent, country and release gate
inline constexpr std::string_view consent = "consent";
inline constexpr std::string_view player_consent = "PlayerConsent";  // 1 given, 0 refused
inline constexpr std::string_view consent_taken_or_not = "consent_taken_or_not";
inline constexpr std::string_view which_country = "which_country";
inline constexpr std::string_view dev_rel = "dev_rel";  // 1 once the release gate opened

// Prompts
inline constexpr std::string_view yes_no_rate_us = "yes_no_rate_us";
inline constexpr std::string_view rate_us_pressed = "rate_us_pressed";
inline constexpr std::string_view like_game = "like_game";
inline constexpr std::string_view special_offer_level_counter = "special_offer_level_counter";
inline constexpr std::string_view video_watched = "video_watched";

// Composed keys, all int.
std::string weapons_unlocked(int car);     // "weapons_unlocked_3": car owned
std::string characters_unlocked(int car);  // "characters_unlocked_3": older showroom purchase
// "weapon_3_clipsize": upgrade level of one stat; `stat` is the row's stat name ("clipsize").
std::string weapon_stat(int car, std::string_view stat);
std::string weapon_stability(int car);    // "weapon_3stability": no underscore before the stat
std::string video_ads(int offer);         // "3VideoAds": videos watched towards offer 3
std::string level_fail_count(int level);  // "level_no_3_fail_count"

// Stat names the upgrade rows use with `weapon_stat`.
inline constexpr std::string_view stat_clipsize = "clipsize";
// The desktop game's own settings
inline constexpr std::string_view render_scale =
    "render_scale";  // 3D pixels: 0 auto, .5-1 (render_scale_setting.h)

inline constexpr std::string_view stat_damage = "damage";
inline constexpr std::string_view stat_zoom = "zoom";
inline constexpr std::string_view stat_nos = "nos";
// The garage's upgrade rows: what each stat changes on the road.
inline constexpr std::string_view stat_speed = "speed";
inline constexpr std::string_view stat_acceleration = "acceleration";
inline constexpr std::string_view stat_grip = "grip";
inline constexpr std::string_view stat_brakes = "brakes";

}  // namespace keys

// The unlock key of a level list (1 normal, 2 ramp, 3 pro), or "" for a mode that has none.
std::string_view unlock_key_of_mode(int mode);

// A list's unlock value as the lists use it: level 1 is always open, so a stored value below 1 (a
// damaged or hand-edited file) reads as 1.
int read_unlocked_level(const PrefStore& prefs, std::string_view unlock_key);

// One plain (not composed) key and the kind it always holds.
struct SavedKeyInfo {
    std::string_view name;
    PrefKind kind;
};

// Every plain key, grouped as above.
std::span<const SavedKeyInfo> plain_saved_keys();

// One first-run value: written when the key is missing, or every time when `always` is set.
struct FirstRunValue {
    std::string key;
    PrefValue value;
    bool always = false;
};

// The start-up scene's settings that change its first-run values.
struct StartupPrefsOptions {
    bool debug_or_testing_mode = false;    // a debug build, or the testing-mode switch ran
    bool do_not_increase_coins = false;    // with the above: 20 coins instead of 999999
    bool can_show_direct_rate_us = false;  // `yes_no_rate_us` starts at 1 instead of -1
};

// The coin balance a fresh install starts with.
int startup_default_coins(const StartupPrefsOptions& options);

// The start-up scene's first-run values, in the order it tests them. Runs on every launch before
// the main menu's, so its values win where both name a key.
std::vector<FirstRunValue> startup_first_run_values(const StartupPrefsOptions& options);

// The main menu's first-run values, in the order it tests them.
std::vector<FirstRunValue> main_menu_first_run_values();

// Writes each value whose key is missing (and each `always` value), in order. Returns the keys it
// wrote, so the caller can follow up (the start-up scene also sets the run-wide volumes when it
// wrote `sound_value` or `music_value`).
std::vector<std::string> apply_first_run_values(PrefStore& store,
                                                std::span<const FirstRunValue> values);

}  // namespace vk
