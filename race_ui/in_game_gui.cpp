/*
 * Runs the race's on-screen panel: it shows the clock, air time and results, and answers the
 * pause, revive, store and link buttons. Race events arrive over the engine's bus and button
 * presses arrive as named messages; both end in the same small methods that write texts and switch
 * nodes on or off. every_frame drives the clock and, while the run state's is_Waiting is set, the
 * countdown of the revive offer. An offer ends in a revived car or in a lost race. Pausing works
 * through the engine's time scale, so the buttons that leave the scene put the scale back to 1
 * first.
 */
#include "race_ui/in_game_gui.h"

#include <cmath>
#include <cstdio>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/services/platform.h"
#include "engine/services/url_opener.h"
#include "engine/vehicle/control_button.h"
#include "race/game_manager.h"
#include "race/game_starter.h"
#include "race/race_events.h"
#include "race_ui/panel_helpers.h"
#include "race_ui/show_values.h"
#include "state/language_changer_manager.h"
#include "state/race_time_text.h"
#include "state/run_state.h"
#include "state/saturating_add.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

// A label the scene has not assigned is skipped, so callers need not test for it.
void write(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

// Gives the label for a clock that runs faster than normal: 1.8 becomes "×1.8", and 2 becomes "×2"
// because a trailing ".0" is cut. A scale of 1 or less, infinity or NaN gives an empty string,
// which update_fast_clock takes as a sign to hide the mark. The test is written as a negated
// comparison so that NaN fails it too.
std::string fast_clock_mark(float time_scale) {
    if (!(time_scale > 1.0f) || !std::isfinite(time_scale)) return "";
    char factor[32];
    // The cap keeps the text inside the buffer: "1000.0" takes six characters, while the largest
    // finite float would need about forty.
    std::snprintf(factor, sizeof factor, "%.1f", std::min(time_scale, 1000.0f));
    std::string mark = factor;
    if (mark.ends_with(".0")) mark.resize(mark.size() - 2);
    return "\u00D7" + mark;
}

// Returns a key for localized_text, not the text itself. The limits are tested from the highest
// down, so 800 points give long_air_time. Below 450 the result is empty and show_air_time_score
// leaves the status label as it was.
std::string air_time_status(int points) {
    if (points >= 1000) return "insane_air_time";
    if (points >= 750) return "long_air_time";
    if (points >= 450) return "good_air_time";
    return "";
}

// These strings are the names that messages are sent by, so renaming one cuts off its senders
// without any compile error.
const HandlerTable& InGameGUI::handler_table() {
    static const HandlerTable table(
        "InGameGUI",
        {handler<&InGameGUI::enable_para_objs>("enable_para_objs"),
         handler<&InGameGUI::disable_para_objs>("disable_para_objs"),
         handler<&InGameGUI::update_time>("update_time"),
         handler<&InGameGUI::update_time_gui>("update_time_gui"),
         handler<&InGameGUI::stop_Timer>("stop_Timer"),
         handler<&InGameGUI::start_race_clock>("start_race_clock"),
         handler<&InGameGUI::Show_AirTime>("Show_AirTime"),
         handler<&InGameGUI::Update_AirTime>("Update_AirTime"),
         handler<&InGameGUI::Disable_AirTime>("Disable_AirTime"),
         handler<&InGameGUI::Show_XP>("Show_XP"),
         handler<&InGameGUI::Set_Position_In_Victory>("Set_Position_In_Victory"),
         handler<&InGameGUI::Update_Laps>("Update_Laps"),
         handler<&InGameGUI::Enable_WrongDirectionPanel>("Enable_WrongDirectionPanel"),
         handler<&InGameGUI::Disable_WrongDirectionPanel>("Disable_WrongDirectionPanel"),
         handler<&InGameGUI::Make_NOS_Interactable>("Make_NOS_Interactable"),
         handler<&InGameGUI::Make_NOS_Interactable_False>("Make_NOS_Interactable_False"),
         handler<&InGameGUI::enable_Controls_Tick>("enable_Controls_Tick"),
         handler<&InGameGUI::game_is_ended>("game_is_ended"),
         handler<&InGameGUI::Show_PreSuccess_Panel>("Show_PreSuccess_Panel"),
         handler<&InGameGUI::Mission_Success>("Mission_Success"),
         handler<&InGameGUI::reward_video_add_coins>("reward_video_add_coins"),
         handler<&InGameGUI::share_add_coins>("share_add_coins"),
         handler<&InGameGUI::get_Paid_Life>("get_Paid_Life"),
         handler<&InGameGUI::show_LifePanel>("show_LifePanel"),
         handler<&InGameGUI::Give_The_Life>("Give_The_Life"),
         handler<&InGameGUI::no_thanks_pressed>("no_thanks_pressed"),
         handler<&InGameGUI::paused_btn_pressed>("paused_btn_pressed"),
         handler<&InGameGUI::resume_pressed>("resume_pressed"),
         handler<&InGameGUI::music_clicked>("music_clicked"),
         handler<&InGameGUI::sound_clicked>("sound_clicked"),
         handler<&InGameGUI::restart_btn_pressed>("restart_btn_pressed"),
         handler<&InGameGUI::home_btn_pressed>("home_btn_pressed"),
         handler<&InGameGUI::next_button_pressed>("next_button_pressed"),
         handler<&InGameGUI::upgrade_button_pressed>("upgrade_button_pressed"),
         handler<&InGameGUI::buy_button_pressed>("buy_button_pressed"),
         handler<&InGameGUI::ok_pressed_doubled>("ok_pressed_doubled"),
         handler<&InGameGUI::rate_us_pressed>("rate_us_pressed"),
         handler<&InGameGUI::yes_or_no>("yes_or_no"),
         handler<&InGameGUI::open_more_games>("open_more_games"),
         handler<&InGameGUI::open_privacy_link>("open_privacy_link"),
         handler<&InGameGUI::simple_share>("simple_share"),
         handler<&InGameGUI::notification_reward>("notification_reward"),
         handler<&InGameGUI::close_notification_reward>("close_notification_reward"),
         handler<&InGameGUI::show_ad_without_date_checker>("show_ad_without_date_checker"),
         handler<&InGameGUI::show_ad_with_date_checker>("show_ad_with_date_checker"),
         handler<&InGameGUI::air_strike_pressed>("air_strike_pressed"),
         handler<&InGameGUI::medi_kit_pressed>("medi_kit_pressed"),
         handler<&InGameGUI::grenade_pressed>("grenade_pressed"),
         handler<&InGameGUI::rocket_launcher_used>("rocket_launcher_used"),
         handler<&InGameGUI::refresh_values>("refresh_values"),
         handler<&InGameGUI::start_play>("start_play")});
    return table;
}

void InGameGUI::show(const Ref<SceneNode>& node, bool shown) {
    if (node) node->set_active(shown);
}

// --- lifecycle ---

void InGameGUI::on_create() {
    // The flag lives in the run state and not in this panel. Left set, it would make every_frame
    // run the revive countdown with no offer on screen.
    run_state().is_Waiting = false;
    Mode = -1;  // as the race sets up; nothing reads it yet
    listen_to_the_race();
    player_obj = find_with_tag("Player");
    ads_obj = find_with_tag("ads_obj");
    if (Platform* platform = engine().services().platform) {
        platform->set_sleep_timeout(SleepTimeout::NeverSleep);
        platform->set_orientation(ScreenOrientation::LandscapeLeft);
    }
}

// The race tells, this panel shows. What a car did counts only for the player's car.
void InGameGUI::listen_to_the_race() {
    EventBus& bus = engine().bus();
    // The starting points come with the event and are written without the "addition" animation,
    // which belongs to later scores.
    bus.subscribe<AirTimeStarted>(*this, [this](const AirTimeStarted& e) {
        if (!is_player_car(e.car)) return;
        airTimePoints = e.points;
        write(AirTime_points, std::to_string(airTimePoints));
        show(AirTime_Panel, true);
    });
    bus.subscribe<AirTimeScored>(*this, [this](const AirTimeScored& e) {
        if (is_player_car(e.car)) show_air_time_score(e.points);
    });
    bus.subscribe<AirTimeEnded>(*this, [this](const AirTimeEnded& e) {
        if (is_player_car(e.car)) Disable_AirTime();
    });
    bus.subscribe<XpEarned>(*this, [this](const XpEarned& e) {
        if (is_player_car(e.car)) Show_XP();
    });
    bus.subscribe<CarOutOfRace>(*this, [this](const CarOutOfRace& e) {
        if (is_player_car(e.car)) get_Paid_Life();
    });
    bus.subscribe<RaceStarted>(*this, [this](const RaceStarted&) {
        enable_para_objs();
        start_race_clock();
    });
    bus.subscribe<RaceOutcome>(*this, [this](const RaceOutcome& e) { game_is_ended(e.won); });
    bus.subscribe<CutsceneStarted>(*this, [this](const CutsceneStarted&) { disable_para_objs(); });
    bus.subscribe<RaceTimeLeft>(*this, [this](const RaceTimeLeft&) { update_time_gui(); });
    // While the reset is locked the button cannot be pressed, and refreshpressed mirrors the lock.
    bus.subscribe<CarResetLock>(*this, [this](const CarResetLock& e) {
        if (ResetCarPosBtn) ResetCarPosBtn->interactable = !e.locked;
        refreshpressed = e.locked;
    });
    bus.subscribe<ControlsReleased>(*this, [this](const ControlsReleased&) {
        // The held state is cleared by hand on the gas and both steering buttons. A control that
        // is unassigned or has no ControlButton is passed over.
        for (const Ref<SceneNode>& control : {GasInput, LeftButton, RightButton})
            if (control)
                if (auto* button = control->get_script<ControlButton>()) button->pressing = false;
    });
}

// Compares against the starter's Player_Car at the moment of the call instead of a stored pointer,
// so the answer follows a change of car. A null car, a scene without a starter or a starter
// without a car gives false.
bool InGameGUI::is_player_car(const SceneNode* car) const {
    SceneNode* starter_node = find_with_tag("gamestarter");
    auto* starter = starter_node ? starter_node->get_script<game_starter>() : nullptr;
    return car && starter && starter->Player_Car.get() == car;
}

void InGameGUI::before_first_frame() {
    if (Platform* platform = engine().services().platform) platform->set_target_frame_rate(60);
    playButtonSound = Camera::main_node();
    level_no = run_state().level_no;
    PrefStore& prefs = engine().prefs();
    // Written only when the key is missing, so an existing count survives the start of a race.
    if (!prefs.has(keys::video_watched)) prefs.set_int(keys::video_watched, 0);
    // The race display stays hidden until RaceStarted shows it again.
    disable_para_objs();
}

void InGameGUI::every_frame() {
    // Must come before the timer test: once the clock has stopped, this call is what hides the
    // fast-clock mark.
    update_fast_clock();
    if (timer_Stopped) return;
    update_time();
    if (run_state().is_Waiting) revive_countdown();
}

// --- race-time display ---

void InGameGUI::enable_para_objs() {
    for (const Ref<SceneNode>& shown : objs_to_disable)
        show(shown, true);
}

void InGameGUI::disable_para_objs() {
    for (const Ref<SceneNode>& shown : objs_to_disable)
        show(shown, false);
}

// Only the first call sets the start time, so a repeated RaceStarted cannot set the clock back to
// zero.
void InGameGUI::start_race_clock() {
    if (clock_started) return;
    clock_started = true;
    start_time = engine().time().game_time;
}

void InGameGUI::stop_Timer() {
    // The time has to be read before the flag is set, because race_seconds returns
    // clock_stopped_at once timer_Stopped is true. The test keeps the first stop's time when this
    // is called again.
    if (!timer_Stopped) clock_stopped_at = race_seconds();
    timer_Stopped = true;
}

// Seconds since the race clock started, in game time: a start at 12.5 read at 75 gives 62.5. It is
// 0 before the start and frozen after stop_Timer.
double InGameGUI::race_seconds() const {
    if (timer_Stopped) return clock_stopped_at;
    if (!clock_started) return 0.0;
    return std::max(0.0, engine().time().game_time - start_time);
}

void InGameGUI::update_time() {
    if (!run_state().is_Race_Begin) {
        write(timerText, race_timer_text(0.0));
        return;
    }
    if (!timerText || !timeTaken) return;
    const std::string shown = race_timer_text(race_seconds());
    timerText->text = shown;
    timeTaken->text = shown;
}

// Shown only while the race clock runs fast; the finish's slow motion and a pause hide it.
void InGameGUI::update_fast_clock() {
    const std::string mark = timer_Stopped || !run_state().is_Race_Begin
                                 ? std::string()
                                 : fast_clock_mark(engine().time().time_scale);
    write(fast_clock_text, mark);
    // Compares the pill's state with the wanted one first, so set_active is called only when the
    // mark appears or disappears and not on each frame.
    if (fast_clock_pill && fast_clock_pill->active_self() != !mark.empty())
        fast_clock_pill->set_active(!mark.empty());
}

void InGameGUI::Show_AirTime() {
    // The message form draws its own starting points, while the AirTimeStarted event brings them
    // along.
    airTimePoints = engine().random().range(100, 250);
    write(AirTime_points, std::to_string(airTimePoints));
    show(AirTime_Panel, true);
}

void InGameGUI::Update_AirTime(int addition) {
    // Saturating: a points total that wrapped round would show a negative score.
    const long long sum = static_cast<long long>(airTimePoints) + addition;
    // A total of 2147483600 with 100 added stays at 2147483647. The sum is taken in 64 bits so
    // that it cannot overflow before the clamp.
    show_air_time_score(static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX)));
}

void InGameGUI::show_air_time_score(int points) {
    airTimePoints = points;
    write(AirTime_points, std::to_string(airTimePoints));
    if (AirTime_Panel)
        if (auto* animator = AirTime_Panel->get_script_in_children<Animator>(true))
            animator->set_trigger("addition");
    const std::string status = air_time_status(airTimePoints);
    if (!status.empty()) write(AirTime_StatusText, localized_text(status));
}

void InGameGUI::Disable_AirTime() {
    airTimePoints = 0;
    show(AirTime_Panel, false);
}

void InGameGUI::Show_XP() {
    // The figure is drawn at random for the label alone; no total changes here.
    write(XP_points, std::to_string(engine().random().range(10, 25)));
    show(XP_Panel, true);
    start_routine(hide_xp_later());
}

TimedRoutine InGameGUI::hide_xp_later() {
    co_await wait_seconds(2.0);
    show(XP_Panel, false);
}

void InGameGUI::Set_Position_In_Victory(int pos) {
    static const char* const kPlaces[] = {"1ST", "2ND", "3RD", "4TH"};
    // Places count from 0, so 0 shows "1ST" and 3 shows "4TH". Anything else leaves both labels
    // alone. The win and fail panels both get the place, whichever is shown later.
    if (pos < 0 || pos > 3) return;
    write(victory_Position, kPlaces[pos]);
    write(fail_Position, kPlaces[pos]);
}

void InGameGUI::Update_Laps(int curr_Lap) {
    write(current_Lap, std::to_string(curr_Lap));
}

void InGameGUI::Enable_WrongDirectionPanel() {
    show(Wrong_Direction_Panel, true);
}
void InGameGUI::Disable_WrongDirectionPanel() {
    show(Wrong_Direction_Panel, false);
}

void InGameGUI::Make_NOS_Interactable() {
    if (NOS_Button && !NOS_Button->interactable) NOS_Button->interactable = true;
}

void InGameGUI::Make_NOS_Interactable_False() {
    if (NOS_Button && NOS_Button->interactable) NOS_Button->interactable = false;
}

void InGameGUI::enable_Controls_Tick() {
    // All ticks go off before the chosen one goes on, so at most one is visible. A saved control
    // type outside the list leaves none.
    for (const Ref<SceneNode>& tick : control_ticks)
        show(tick, false);
    const int chosen = engine().prefs().get_int(keys::control_type);
    if (chosen >= 0 && chosen < static_cast<int>(control_ticks.size()))
        show(control_ticks[chosen], true);
}

// --- end of race ---

void InGameGUI::game_is_ended(bool status) {
    // The first result counts. A second outcome returns here, before it can change game_status or
    // have the scores calculated again.
    if (is_game_ended) return;
    game_status = status;
    is_game_ended = true;
    calculate_scores();
    // The race's saves go into the progress file itself now, not only its log: a long session's
    // log stays small, and the result is safe against a power cut.
    engine().prefs().flush();
}

void InGameGUI::Show_PreSuccess_Panel() {
    show(pre_Success_panel, true);
}

void InGameGUI::Mission_Success() {
    send_message(&node(), "player_won");
}

// --- revive offer ---

void InGameGUI::get_Paid_Life() {
    for (SceneNode* car : find_all_with_tag("car"))
        destroy(car);
    show(AirTime_Panel, false);
    // The seconds ring hides itself when it runs out; every offer starts with it shown.
    if (get_A_Life) {
        std::vector<timer_counter*> rings;
        get_A_Life->get_scripts_in_children(rings, true);
        for (timer_counter* ring : rings)
            ring->node().set_active(true);
    }
    show(get_A_Life, true);
    // This starts revive_countdown on the following updates, provided the race timer has not been
    // stopped.
    run_state().is_Waiting = true;
    // Rearms give_up_the_life, so each new offer can be declined once.
    once_new_Life = false;
}

void InGameGUI::show_LifePanel(bool _isVideoAvail) {
    show(_isVideoAvail ? video_LifeContent : buy_LifeContent, true);
}

// Revives the player for free when temp is true, otherwise for kRevivePrice coins. Both ways close
// the offer, stop the countdown, send the starter revive_OnCheckPoint and refill the ring so that
// the next offer counts from full.
void InGameGUI::Give_The_Life(bool temp) {
    SceneNode* starter = find_with_tag("gamestarter");
    if (temp) {
        show(get_A_Life, false);
        run_state().is_Waiting = false;
        if (life_Content) life_Content->set_fill_amount(1.0f);
        if (starter) send_message(starter, "revive_OnCheckPoint");
        return;
    }
    PrefStore& prefs = engine().prefs();
    const int balance = prefs.get_int(keys::total_coins, 0);
    // A balance exactly equal to the price is enough and leaves 0 coins.
    if (balance >= kRevivePrice) {
        PrefChange revive(prefs);  // the price and whatever the fresh car writes, together
        show(get_A_Life, false);
        run_state().is_Waiting = false;
        if (starter) send_message(starter, "revive_OnCheckPoint");
        prefs.set_int(keys::total_coins, balance - kRevivePrice);
        refresh_all_value_displays(engine());
        if (life_Content) life_Content->set_fill_amount(1.0f);
    } else {
        show(not_enough_coins_panel, true);
        // Halts the countdown while the player is told about the missing coins. The offer itself
        // stays up, so no_thanks_pressed still works.
        run_state().is_Waiting = false;
    }
}

void InGameGUI::revive_countdown() {
    if (!life_Content) return;
    // Takes off this frame's share of the wait: with a wait of 10 seconds, a frame of 0.02 seconds
    // removes 0.002 of the ring.
    life_Content->set_fill_amount(life_Content->fill_amount() -
                                  engine().time().delta / waitTime_For_Paid_Life);
    // The exact comparison needs the fill to stop at 0 and not go below it.
    if (life_Content->fill_amount() != 0.0f) return;
    give_up_the_life();
}

void InGameGUI::no_thanks_pressed() {
    // Only while the offer is up: behind a result panel the race is already decided.
    if (!get_A_Life || !get_A_Life->active_self()) return;
    play_button_sound("Click");
    give_up_the_life();
}

void InGameGUI::give_up_the_life() {
    // Both the countdown and the no-thanks button lead here; the flag lets only the first of them
    // end the race for a given offer.
    if (once_new_Life) return;
    once_new_Life = true;
    run_state().is_Waiting = false;
    show(get_A_Life, false);
    if (auto* outcome = node().get_script<GameManager>()) {
        // The loss is recorded before call_game_end is called, so that the ending starts with the
        // status already set.
        outcome->is_game_status = false;
        outcome->call_game_end();
    }
}

// --- pause and panel buttons ---

void InGameGUI::play_button_sound(const char* sound) {
    // The sound's name is itself the message, sent to the main camera's node that
    // before_first_frame looked up.
    if (playButtonSound) send_message(playButtonSound.get(), sound);
}

void InGameGUI::paused_btn_pressed() {
    if (audio_Collector) send_message(audio_Collector.get(), "mute_em_all");
    show(pause_panel, true);
    show_ad_without_date_checker(3);
    // Keeps the running speed for resume_pressed, such as 1.8 in a fast zone. The test matters
    // when pause is pressed twice: the second time the scale is already 0, and storing that would
    // make resume leave the game frozen.
    if (engine().time_scale() > 0.0f) resume_time_scale = engine().time_scale();
    engine().set_time_scale(0.0f);
    play_button_sound("Pause");
}

void InGameGUI::resume_pressed() {
    run_state().is_Waiting = false;
    if (audio_Collector) send_message(audio_Collector.get(), "UnMute_em_all");
    // Goes back to the speed in force before the pause, which need not be 1.
    engine().set_time_scale(resume_time_scale);
    show(pause_panel, false);
    play_button_sound("Click");
}

void InGameGUI::music_clicked(SceneNode* button) {
    play_button_sound("Click");
    isMusicMute = !isMusicMute;
    // "yes" means muted. The saved switch and the run-wide flag must change together, because
    // channel_switched_off reports a mute when either is set; clearing just one would keep the
    // music silent. The volume keepers pick the change up on their next update.
    engine().prefs().set_string(keys::music_switch, isMusicMute ? "yes" : "no");
    run_state().isMusicMute = isMusicMute;
    if (button) send_message(button, "sprite_swap");
}

void InGameGUI::sound_clicked(SceneNode* button) {
    play_button_sound("Click");
    isSoundMute = !isSoundMute;
    engine().prefs().set_string(keys::sound_switch, isSoundMute ? "yes" : "no");
    run_state().isSoundMute = isSoundMute;
    if (button) send_message(button, "sprite_swap2");
}

void InGameGUI::leave_for(const std::string& scene) {
    // The loading node is switched on before it gets the message that names the scene. Without a
    // loading node nothing is loaded and the current scene stays.
    show(loading_obj, true);
    if (loading_obj) send_message(loading_obj.get(), "start_loading", scene);
}

void InGameGUI::restart_btn_pressed() {
    run_state().is_level_restart = true;
    // The pause panel leaves the time scale at 0, so it is put back before the loading begins.
    engine().set_time_scale(1.0f);
    show(loading_obj, true);
    if (loading_obj) send_message(loading_obj.get(), "start_loading_loaded");
    play_button_sound("Start_Game");
}

void InGameGUI::home_btn_pressed() {
    engine().set_time_scale(1.0f);
    leave_for("main_menu");
    play_button_sound("Click");
}

void InGameGUI::next_button_pressed() {
    engine().set_time_scale(1.0f);
    level_no += 1;
    // level_no is a copy taken before the first frame, so the raised number has to be written back
    // before the scene is left: after level 3 the run state holds 4.
    run_state().level_no = level_no;
    play_button_sound("Start_Game");
    run_state().make_character_selection = true;
    leave_for("main_menu");
}

void InGameGUI::upgrade_button_pressed() {
    engine().set_time_scale(1.0f);
    run_state().make_character_selection = true;
    leave_for("main_menu");
}

void InGameGUI::buy_button_pressed() {
    show(store_panel, true);
    if (store_panel) send_message(store_panel.get(), "set_prev_panel", level_fail_panel.get());
}

void InGameGUI::ok_pressed_doubled() {
    show(doubled_panel, false);
    play_button_sound("Click");
}

void InGameGUI::open_link(const std::string& address) {
    // Does nothing when the platform offers no opener or the address is empty, so callers may pass
    // a link that was not set.
    if (UrlOpener* urls = engine().services().urls; urls && !address.empty()) urls->open(address);
}

void InGameGUI::rate_us_pressed() {
    // Saved before the link is tried, so the press counts even if nothing opens.
    engine().prefs().set_int(keys::rate_us_pressed, 1);
    open_link(run_state().rate_us_link);
    show(rate_us_panel, false);
    play_button_sound("Click");
}

// An answer of 1 is only saved. An answer of 0 is saved and also runs on_activate on the first
// rate_us_check script found, which is matched by class name so its type is not needed here. Any
// other answer is ignored.
void InGameGUI::yes_or_no(int answer) {
    if (answer == 1) {
        engine().prefs().set_int(keys::yes_no_rate_us, 1);
    } else if (answer == 0) {
        engine().prefs().set_int(keys::yes_no_rate_us, 0);
        for (Script* script : engine().find_scripts<Script>())
            if (script->class_name() == "rate_us_check") {
                script->on_activate();
                break;
            }
    }
}

void InGameGUI::open_more_games() {
    open_link(run_state().more_games_link1);
}
void InGameGUI::open_privacy_link() {
    open_link(run_state().privacy_link);
}

void InGameGUI::simple_share() {
    for (Script* script : engine().find_scripts<Script>())
        if (script->class_name() == "Share") {
            call_handler(*script, "share_game");
            return;
        }
}

void InGameGUI::notification_reward() {
    show(notification_panel, true);
    // The sum stops at the top of the int range instead of wrapping to a negative balance.
    total_coins = add_saturated(total_coins, 500);
    // Game time stands still until close_notification_reward sets the scale back to 1.
    engine().set_time_scale(0.0f);
}

void InGameGUI::close_notification_reward() {
    show(notification_panel, false);
    engine().set_time_scale(1.0f);
}

// --- interstitials ---

void InGameGUI::show_interstitial(int kind, bool date_check) {
    // Only posts the wish for an ad, with its kind and whether the date should be checked; showing
    // one is up to whoever listens on the bus.
    engine().bus().post(InterstitialWanted{kind, date_check});
}

void InGameGUI::show_ad_without_date_checker(int kind) {
    show_interstitial(kind, false);
}
void InGameGUI::show_ad_with_date_checker(int kind) {
    show_interstitial(kind, true);
}

// --- item buttons ---

void InGameGUI::air_strike_pressed() {
    // With stock left, the store controller is asked to act and the count is not lowered here;
    // with none left, the store opens instead. The medic kit and grenade buttons follow the same
    // pattern.
    if (engine().prefs().get_int(keys::air_strike_count) > 0) {
        if (store_controller) send_message(store_controller.get(), "bombard_enemies");
    } else {
        show(store_panel, true);
    }
}

void InGameGUI::medi_kit_pressed() {
    if (engine().prefs().get_int(keys::medic_pack_count) > 0) {
        if (store_controller) send_message(store_controller.get(), "use_medic_kit");
    } else {
        show(store_panel, true);
    }
}

void InGameGUI::grenade_pressed() {
    if (engine().prefs().get_int(keys::grenade_count) > 0) {
        if (store_controller) send_message(store_controller.get(), "consume_grenade");
    } else {
        show(store_panel, true);
    }
}

void InGameGUI::rocket_launcher_used() {
    if (store_controller) send_message(store_controller.get(), "bombard_enemies");
}

void InGameGUI::refresh_values() {
    if (store_controller) send_message(store_controller.get(), "calculate_variable_values");
}

void InGameGUI::start_play() {
    // Set before the current scene is loaded again, so that the new start does not begin paused or
    // slowed.
    engine().set_time_scale(1.0f);
    engine().load_scene(engine().active_scene_name());
}

}  // namespace vk
