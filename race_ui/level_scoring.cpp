// The end of a race: coins, the next level's unlock, the complete or fail panel, and the two coin
// rewards on the complete panel.
#include <optional>
#include <string>

#include "engine/engine.h"
#include "race/level_scripts.h"
#include "race_ui/in_game_gui.h"
#include "race_ui/show_values.h"
#include "state/game_data.h"
#include "state/level_records.h"
#include "state/race_time_text.h"
#include "state/saturating_add.h"
#include "state/saved_keys.h"

namespace vk {

// Settles the race in one pass: the clock stops, a win is paid, unlocked and recorded, a loss only
// gets its panel, and either way the cars are removed and an interstitial is requested.
// game_status and level_no must be set before the call.
void InGameGUI::calculate_scores() {
    Engine& game = engine();
    PrefStore& prefs = game.prefs();
    // The race's result is one save: pay, unlock, stars and best time, all of it or none.
    PrefChange result(prefs);
    game.set_time_scale(1.0f);
    // Stopped before scoring, so update_time and record_level_result below work from the race's
    // final time and not from a running clock.
    stop_Timer();
    refresh_all_value_displays(game);

    // Wins and losses both count. A missing key starts at 1 and is then raised, so the first race
    // to end leaves 2.
    if (!prefs.has(keys::special_offer_level_counter))
        prefs.set_int(keys::special_offer_level_counter, 1);
    prefs.set_int(keys::special_offer_level_counter,
                  add_saturated(prefs.get_int(keys::special_offer_level_counter), 1));

    if (game_status) {
        total_coins = prefs.get_int(keys::total_coins);
        const std::string_view unlock_key = unlock_key_of_mode(game_data::get_Instance()->mode_is);
        // A mode without an unlock key counts as 0 unlocked, so its levels from 0 up take the
        // first-win branch each time and no unlock is written.
        const int unlocked = unlock_key.empty() ? 0 : read_unlocked_level(prefs, unlock_key);
        prefs.set_int(keys::playing_first_time, 0);
        // With 3 unlocked, level 2 is a replay and pays 25, while level 3 is a first win: it pays
        // 250 to 349 and raises the unlock to 4.
        if (level_no < unlocked) {
            level_coins = kReplayCoins;
            total_coins = add_saturated(total_coins, kReplayCoins);
        } else {
            if (level_success_panel)
                send_message(level_success_panel.get(), "push_level_complete_data", level_no);
            // The upper bound is left out of the draw, so the + 1 keeps 349 possible.
            level_coins = game.random().range(kFirstWinCoinsMin, kFirstWinCoinsMax + 1);
            total_coins = add_saturated(total_coins, level_coins);
            if (!unlock_key.empty()) prefs.set_int(unlock_key, add_saturated(unlocked, 1));
        }
        prefs.set_int(keys::total_coins, total_coins);
        refresh_all_value_displays(game);  // the balance just changed
        show(pause_panel, false);
        game.set_time_scale(1.0f);
        show(pre_Success_panel, false);
        show(level_success_panel, true);
        if (game_end_total_coins) game_end_total_coins->text = std::to_string(level_coins);
        update_time();
        record_level_result();
    } else {
        // The scene stays frozen behind the fail panel.
        game.set_time_scale(0.0f);
        show(pause_panel, false);
        show(level_fail_panel, true);
    }

    for (SceneNode* car : find_all_with_tag("car"))
        destroy(car);
    for (SceneNode* car : find_all_with_tag("AI_Car"))
        destroy(car);
    show_ad_without_date_checker(4);
}

// Runs for a won race only, while calculate_scores still holds its PrefChange open, so stars and
// time are saved together with the pay.
void InGameGUI::record_level_result() {
    PrefStore& prefs = engine().prefs();
    const int mode = game_data::get_Instance()->mode_is;
    const double seconds = race_seconds();
    float par_three = 0, par_two = 0;
    if (SceneNode* level = find_with_tag("Car_Level"))
        if (auto* script = level->get_script<Vehicle_LevelScript>()) {
            // Both pars stay 0 when there is no Car_Level node or it carries no
            // Vehicle_LevelScript; the result is still rated and saved.
            par_three = script->par_three_stars;
            par_two = script->par_two_stars;
        }
    const int stars = stars_for_time(seconds, par_three, par_two);
    raise_saved_stars(prefs, mode, level_no, stars);
    const bool new_best = record_time(prefs, mode, level_no, seconds);
    refresh_all_value_displays(engine());  // the stars total

    if (timeTaken) timeTaken->text = lap_time_text(seconds);
    if (level_stars_text) level_stars_text->text = star_marks(stars);
    // Read back after record_time, so a run that sets the record shows its own time as the best.
    const std::optional<double> best = saved_best_time(prefs, mode, level_no);
    if (best_time_text) best_time_text->text = best ? lap_time_text(*best) : "";
    show(new_best_badge, new_best);
}

void InGameGUI::reward_video_add_coins() {
    PrefStore& prefs = engine().prefs();
    const int balance = prefs.get_int(keys::total_coins);
    prefs.set_int(keys::total_coins,
                  add_saturated(add_saturated(balance, level_coins), level_coins));
    level_coins = add_saturated(level_coins, level_coins);
    show(doubled_panel, true);
    if (double_coins_text) double_coins_text->text = std::to_string(level_coins);
    if (game_end_total_coins) game_end_total_coins->text = std::to_string(level_coins);
    refresh_all_value_displays(engine());
}

// One bonus per level end, however often the button is pressed; until sharing itself exists the
// press stands for the share.
void InGameGUI::share_add_coins() {
    if (!is_game_ended || share_paid) return;
    share_paid = true;
    show(share_button, false);
    PrefStore& prefs = engine().prefs();
    // The balance is read from the save and not taken from total_coins, because
    // reward_video_add_coins changes the saved value without touching that field.
    prefs.set_int(keys::total_coins, add_saturated(prefs.get_int(keys::total_coins), 100));
    total_coins = add_saturated(total_coins, 100);
    refresh_all_value_displays(engine());
}

}  // namespace vk
