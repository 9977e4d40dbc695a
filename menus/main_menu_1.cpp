/*
 * Runs the main menu as a set of panels that button handlers switch on and off; the handlers are
 * reached by name through one table. Before the first frame it writes the start values, finds the
 * camera node that takes the sound messages and opens the first level list, the menu or the
 * language choice. A mode press then records the mode and opens its list, a level press records
 * the level, and play_game hands over to the loading panel. Choices go to run-wide state, to saved
 * keys for later starts, or to both. Ads and value displays are reached by posting on the engine's
 * bus.
 */
#include "menus/main_menu_1.h"

#include "engine/physics2d/physics_world_2d.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/services/platform.h"
#include "engine/services/url_opener.h"
#include "menus/level_unlock_handler.h"
#include "menus/main_menu_start.h"
#include "race/race_events.h"
#include "state/game_data.h"
#include "state/run_state.h"
#include "state/saturating_add.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

// A panel the scene left unset is skipped, so the handlers still work in a menu that lacks some of
// them.
void show(const Ref<SceneNode>& panel, bool shown) {
    if (panel) panel->set_active(shown);
}

// Asks about the whole hierarchy: a panel that is on under a switched-off parent counts as closed,
// and so does an unset one.
bool is_open(const Ref<SceneNode>& panel) {
    return panel && panel->active_in_hierarchy();
}

}  // namespace

const HandlerTable& main_menu_1::handler_table() {
    using M = main_menu_1;
    // Built once, on the first call. The quoted names are separate from the methods' own: after
    // renaming a method, its string must stay as the callers send it, spelling included.
    static const HandlerTable table(
        "main_menu_1",
        {handler<&M::play_btn_presssed>("play_btn_presssed"),
         handler<&M::open_character_panel>("open_character_panel"),
         handler<&M::OpenSpinPanel>("OpenSpinPanel"),
         handler<&M::setting_btn_pressed>("setting_btn_pressed"),
         handler<&M::back_of_setting_pressed>("back_of_setting_pressed"),
         handler<&M::Open_Car_controls_Panel>("Open_Car_controls_Panel"),
         handler<&M::Back_Of_Car_controls_Panel>("Back_Of_Car_controls_Panel"),
         handler<&M::controlsInSettings>("controlsInSettings"),
         handler<&M::music_clicked>("music_clicked"),
         handler<&M::sound_clicked>("sound_clicked"),
         handler<&M::language_change>("language_change"),
         handler<&M::language_selection_panel>("language_selection_panel"),
         handler<&M::Language_has_been_change>("Language_has_been_change"),
         handler<&M::mission_selection>("mission_selection"),
         handler<&M::back_of_mission_pressed>("back_of_mission_pressed"),
         handler<&M::level_btn_pressed>("level_btn_pressed"),
         handler<&M::back_of_level_selection_pressed>("back_of_level_selection_pressed"),
         handler<&M::play_game>("play_game"),
         handler<&M::store_open>("store_open"),
         handler<&M::store_open_header>("store_open_header"),
         handler<&M::nec_open>("nec_open"),
         handler<&M::exit>("exit"),
         handler<&M::exit_rate>("exit_rate"),
         handler<&M::quit>("quit"),
         handler<&M::rate_us_btn_pressed>("rate_us_btn_pressed"),
         handler<&M::more_game_pressed>("more_game_pressed"),
         handler<&M::open_more_games1>("open_more_games1"),
         handler<&M::privacy>("privacy"),
         handler<&M::share_game>("share_game"),
         handler<&M::notification_reward>("notification_reward"),
         handler<&M::close_notification_reward>("close_notification_reward"),
         handler<&M::close_offers>("close_offers"),
         handler<&M::show_offers_popup>("show_offers_popup"),
         handler<&M::show_ad_with_date_checker>("show_ad_with_date_checker"),
         handler<&M::show_ad_without_date_checker>("show_ad_without_date_checker"),
         handler<&M::Show_All_Banners>("Show_All_Banners"),
         handler<&M::Hide_All_Banners>("Hide_All_Banners"),
         handler<&M::show_bottom_banner>("show_bottom_banner"),
         handler<&M::Hide_Bottom_Banner>("Hide_Bottom_Banner"),
         handler<&M::show_top_banner>("show_top_banner"),
         handler<&M::Hide_top_Banner>("Hide_top_Banner"),
         handler<&M::show_native_banner>("show_native_banner"),
         handler<&M::Hide_native_Banner>("Hide_native_Banner"),
         handler<&M::Show_Banner>("Show_Banner"),
         handler<&M::Hide_Banner>("Hide_Banner"),
         handler<&M::Fb_open>("Fb_open")});
    return table;
}

// --- start ---------------------------------------------------------------------------------------

void main_menu_1::on_create() {
    // The level lists' 2D bodies stay where the layout puts them.
    node().scene().physics2d().set_gravity({0.0f, 0.0f});
    // The flag sits in the game_data instance, which the menu does not own, so a true left from
    // earlier would otherwise still stand.
    game_data::get_Instance()->is_game_end = false;
}

void main_menu_1::before_first_frame() {
    // Comes first because this call recognises the first start by a missing language key and then
    // fills that key; a check made afterwards would find it present.
    const bool first_start = write_main_menu_start_values(engine());
    if (Camera* camera = Camera::main()) playButtonSound = &camera->node();
    if (SceneNode* host = find_with_tag("ads_obj")) ads_obj = host;
    // Read after the start values are written, so a key they fill is already there.
    levels_unlocked = read_unlocked_level(engine().prefs(), keys::levels_unlocked);

    if (run_state().make_character_selection) {
        // Back from a race's next or upgrade button: straight to the first list, whatever mode
        // was played.
        run_state().make_character_selection = false;
        show(main_menu_panel, false);
        show(simple_level_selection_panel, true);
    } else if (!first_start) {
        show(languages_panel, false);
        show(main_menu_panel, true);
    } else {
        // The language key already holds 1 at this point, so once the keys are stored, a player
        // who leaves without choosing gets the plain menu on the next start.
        show(languages_panel, true);
        show(main_menu_panel, false);
    }

    if (Platform* platform = engine().services().platform) {
        platform->set_sleep_timeout(SleepTimeout::NeverSleep);
        platform->set_orientation(ScreenOrientation::LandscapeLeft);
    }
    // The posts inside write_main_menu_start_values went out before the panels were switched; this
    // one follows, so displays on the panel now open can hear it too.
    engine().bus().post(ValuesChanged{});
}

// --- helpers -------------------------------------------------------------------------------------

void main_menu_1::sound(const char* name) {
    if (playButtonSound) send_message(playButtonSound.get(), name);
}

// The menu posts a request and waits for no answer, so its handlers carry on at once whether or
// not an ad appears.
void main_menu_1::show_ad(int type, bool date_check) {
    engine().bus().post(InterstitialWanted{type, date_check});
}

void main_menu_1::show_tick(int index) {
    // A stored number from outside the choices shows no tick rather than failing.
    if (index >= 0 && index < static_cast<int>(control_Ticks.size()))
        show(control_Ticks[index], true);
}

// With an empty address or no opener service nothing opens, and the calling handler simply goes
// on.
void main_menu_1::open_link(const std::string& address) {
    if (address.empty()) return;
    if (UrlOpener* urls = engine().services().urls) urls->open(address);
}

// --- panels --------------------------------------------------------------------------------------

void main_menu_1::play_btn_presssed() {
    show(main_menu_panel, false);
    show(character_Selection, true);
    sound("Click");
}

void main_menu_1::OpenSpinPanel() {
    show(spinPanel, true);
    show(main_menu_panel, false);
    sound("Click");
}

void main_menu_1::setting_btn_pressed() {
    show(main_menu_panel, false);
    show(setting_menu_panel, true);
    show_ad_with_date_checker(static_cast<int>(INTERSTITIALTYPE::SettingsInterstitial));
    sound("Click");
    show_tick(engine().prefs().get_int(keys::control_type));
}

void main_menu_1::back_of_setting_pressed() {
    show(setting_menu_panel, false);
    show(main_menu_panel, true);
    sound("Back");
}

void main_menu_1::Open_Car_controls_Panel() {
    show_tick(engine().prefs().get_int(keys::control_type));
    show(setting_menu_panel, false);
    show(car_Control_Panel, true);
    sound("Click");
}

void main_menu_1::Back_Of_Car_controls_Panel() {
    show(car_Control_Panel, false);
    show(setting_menu_panel, true);
    sound("Back");
}

// Clears all ticks before showing one, since show_tick can only switch a tick on: with three ticks
// and index 2, entries 0 and 1 end hidden and entry 2 shown. A number outside the list leaves no
// tick but is still stored.
void main_menu_1::controlsInSettings(int index) {
    for (const Ref<SceneNode>& tick : control_Ticks)
        show(tick, false);
    show_tick(index);
    // run_state serves the current run; the saved key is what the settings and controls panels
    // read back to place the tick when they open.
    run_state().car_control_type = index;
    engine().prefs().set_int(keys::control_type, index);
    sound("Click");
}

void main_menu_1::music_clicked(SceneNode* button) {
    send_message(playButtonSound.get(), "Click");
    isMusicMute = !isMusicMute;
    // The key holds the mute state: "yes" means the music is off.
    engine().prefs().set_string(keys::music_switch, isMusicMute ? "yes" : "no");
    run_state().isMusicMute = isMusicMute;
    if (button) send_message(button, "sprite_swap");
}

void main_menu_1::sound_clicked(SceneNode* button) {
    // Switching sound back on clicks before and after; switching it off only after, which the
    // muted channel then swallows.
    if (isSoundMute) send_message(playButtonSound.get(), "Click");
    isSoundMute = !isSoundMute;
    // "yes" again means muted. Key and run_state both change before the last click below, so that
    // click already falls under the new state.
    engine().prefs().set_string(keys::sound_switch, isSoundMute ? "yes" : "no");
    run_state().isSoundMute = isSoundMute;
    if (button) send_message(button, "sprite_swap2");
    send_message(playButtonSound.get(), "Click");
}

void main_menu_1::language_change() {
    show(languages_panel, true);
    show(main_menu_panel, false);
    sound("Click");
}

// Stores the number as passed, with no range check, in place of the 1 that the first start put
// there.
void main_menu_1::language_selection_panel(int language) {
    engine().prefs().set_int(keys::language_selected, language);
    show(languages_panel, false);
    show(main_menu_panel, true);
    send_message(playButtonSound.get(), "Click");
}

// Closes the language choice without storing a number, unlike language_selection_panel.
void main_menu_1::Language_has_been_change() {
    show(languages_panel, false);
    show(main_menu_panel, true);
    sound("Click");
}

// Puts every button back to its normal look before marking the chosen one, so no earlier choice
// stays marked. Mode 2, for example, swaps the children of modeBtns[2], sets mode_is to 2 and
// opens the ramp list. A number outside 1 to 3 still reaches mission_mode_is, but leaves mode_is
// alone and opens no list.
void main_menu_1::mission_selection(int mode) {
    for (const Ref<SceneNode>& button : modeBtns) {
        if (!button) continue;
        if (button->child_count() > 0) button->child(0)->set_active(true);
        if (button->child_count() > 1) button->child(1)->set_active(false);
    }
    if (mode >= 0 && mode < static_cast<int>(modeBtns.size()) && modeBtns[mode]) {
        SceneNode* chosen = modeBtns[mode].get();
        if (chosen->child_count() > 0) chosen->child(0)->set_active(false);
        if (chosen->child_count() > 1) chosen->child(1)->set_active(true);
    }
    mission_mode_is = mode;
    game_data* data = game_data::get_Instance();
    if (mode == 3) {
        data->mode_is = 3;
        show(pro_level_selection_panel, true);
    } else if (mode == 2) {
        data->mode_is = 2;
        show(ramp_level_selection_panel, true);
    } else if (mode == 1) {
        data->mode_is = 1;
        show(simple_level_selection_panel, true);
    }
    sound("Click");
}

void main_menu_1::back_of_mission_pressed() {
    show(main_menu_panel, true);
    show(mode_selection_panel, false);
    sound("Back");
}

// The level number comes from the button's LevelUnlockHandler; a null button, or one without that
// script, is logged and starts nothing.
void main_menu_1::level_btn_pressed(SceneNode* button) {
    const LevelUnlockHandler* level = button ? button->get_script<LevelUnlockHandler>() : nullptr;
    if (!level) {
        Log::warning("main menu: the pressed level button has no level number");
        return;
    }
    level_no = level->levelNo;
    // Set before play_game starts the load, so the level is already in run-wide state when the
    // race scene comes up.
    run_state().level_no = level->levelNo;
    for (const Ref<SceneNode>* list :
         {&simple_level_selection_panel, &ramp_level_selection_panel, &pro_level_selection_panel})
        if (is_open(*list)) show(*list, false);
    play_game();
    sound("LevelClick");
}

void main_menu_1::back_of_level_selection_pressed() {
    show(adv_panel, true);
    show(simple_level_selection_panel, false);
    show(character_Selection, true);
    sound("Back");
}

// The panel is shown before the message, so that loading_text is active when start_loading starts
// its routine. Without a loading panel no load begins.
void main_menu_1::play_game() {
    show(loading_panel, true);
    if (loading_panel) send_message(loading_panel.get(), "start_loading", std::string("2"));
}

void main_menu_1::store_open() {
    // The store shows first, so that the look-up by its tag finds it.
    show(store_penel_play, true);
    for (const Ref<SceneNode>* panel :
         {&main_menu_panel, &setting_menu_panel, &character_Selection, &nec_panel}) {
        // An open panel is reported before it is hidden, as the hidden one would fail this test.
        // If several are open, each is reported in list order, and the last one is what the store
        // hears last.
        if (!is_open(*panel)) continue;
        send_message(find_with_tag("store"), "set_prev_panel", panel->get());
        show(*panel, false);
    }
}

void main_menu_1::nec_open() {
    // Sent while the garage is still open, because the loop below hides it. That loop works as in
    // store_open, but also covers the level lists and the store itself.
    if (is_open(character_Selection))
        send_message(find_with_tag("selection_cars"), "make_allcharater_off");
    show(nec_panel, true);
    for (const Ref<SceneNode>* panel :
         {&main_menu_panel, &setting_menu_panel, &simple_level_selection_panel,
          &ramp_level_selection_panel, &pro_level_selection_panel, &character_Selection,
          &store_penel_play}) {
        if (!is_open(*panel)) continue;
        send_message(find_with_tag("nec"), "set_prev_panel", panel->get());
        show(*panel, false);
    }
}

void main_menu_1::exit() {
    show_ad_with_date_checker(static_cast<int>(INTERSTITIALTYPE::ExitInterstitial));
    show(exitPanel, true);
    show(main_menu_panel, false);
    sound("Exit");
}

void main_menu_1::exit_rate() {
    sound("Back");
    show_ad_with_date_checker(static_cast<int>(INTERSTITIALTYPE::ExitInterstitial));
    show(main_menu_panel, false);
}

void main_menu_1::quit() {
    // The keys are flushed before the quit request, since nothing after it is sure to run. Without
    // a platform service the flush still happens.
    engine().prefs().flush();
    if (Platform* platform = engine().services().platform) platform->request_quit();
}

void main_menu_1::rate_us_btn_pressed() {
    // Recorded on the press itself, even when no link opens.
    engine().prefs().set_int(keys::rate_us_pressed, 1);
    open_link(run_state().rate_us_link);
    sound("Click");
}

void main_menu_1::more_game_pressed() {
    open_link(run_state().more_games_link);
    sound("Click");
}

void main_menu_1::open_more_games1() {
    open_link(run_state().more_games_link1);
}

void main_menu_1::privacy() {
    open_link(run_state().privacy_link);
}

void main_menu_1::share_game() {
    // The sharing script answers by name wherever the scene put it.
    send_message(engine().find_by_name("Share"), "share_game");
}

void main_menu_1::notification_reward() {
    show(notification_panel, true);
    PrefStore& prefs = engine().prefs();
    // Adds 500 to the saved total, so 1200 becomes 1700; the saturating sum keeps a total near the
    // int limit from wrapping round.
    prefs.set_int(keys::total_coins, add_saturated(prefs.get_int(keys::total_coins), 500));
    engine().bus().post(ValuesChanged{});
    // Stops game time under the popup. Animators from panel_animators.cpp then move by fixed
    // steps, so they still run; time stays stopped until close_notification_reward.
    engine().set_time_scale(0.0f);
}

void main_menu_1::close_notification_reward() {
    show(notification_panel, false);
    // Sets normal speed outright, not the scale that was in force before the reward.
    engine().set_time_scale(1.0f);
}

void main_menu_1::close_offers(SceneNode* panel) {
    if (panel) panel->set_active(false);
}

void main_menu_1::show_offers_popup() {
    PrefStore& prefs = engine().prefs();
    // An existing counter is kept; the 1 is written only when the key is missing.
    if (!prefs.has(keys::special_offer_level_counter))
        prefs.set_int(keys::special_offer_level_counter, 1);
}

}  // namespace vk
