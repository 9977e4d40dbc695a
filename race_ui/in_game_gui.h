// InGameGUI: every panel the player sees in a race — the head-up display, the race timer, pause,
// the revive offer and its countdown, air-time and XP notices, the complete and fail panels — and
// the end of the race, which it scores (level_scoring.cpp). Lives on the node tagged "ingamegui"
// with GameManager.
#pragma once

#include <string>
#include <vector>

#include "engine/script.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vk {

class InGameGUI : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr int kRevivePrice = 500;
    static constexpr int kReplayCoins = 25;
    static constexpr int kFirstWinCoinsMin = 250;  // to 349 inclusive
    static constexpr int kFirstWinCoinsMax = 349;

    // --- scene references ---
    Ref<SceneNode> LeftButton, RightButton, GasInput;  // the on-screen car controls
    Ref<Button> ResetCarPosBtn;
    bool refreshpressed = false;
    Ref<SceneNode> not_enough_coins_panel;
    Ref<SceneNode> audio_Collector;  // the race's audio sources collector
    Ref<Button> NOS_Button;
    Ref<Text> AirTime_StatusText, AirTime_points, XP_points, victory_Position, fail_Position,
        current_Lap;
    Ref<SceneNode> Wrong_Direction_Panel;
    std::vector<Ref<SceneNode>> control_ticks;  // one mark per control mode, by `control_type`
    bool isMusicMute = false;                   // start unmuted in every race, whatever was saved
    bool isSoundMute = false;
    std::vector<Ref<SceneNode>> objs_to_disable;  // the head-up display, shown at the start
    bool is_game_ended = false;
    bool game_status = false;
    int airTimePoints = 0;
    int total_coins = 0;
    int level_no = 0;
    Ref<SceneNode> store_controller;  // the in-race item controller
    Ref<SceneNode> ads_obj;
    Ref<SceneNode> player_obj;
    Ref<SceneNode> AirTime_Panel, XP_Panel, loading_obj, pause_panel, pre_Success_panel,
        level_success_panel, store_panel, level_fail_panel, rate_us_panel, doubled_panel,
        notification_panel;
    Ref<Text> double_coins_text, game_end_total_coins, timeTaken;
    // The complete panel's record of the level: the stars earned, the best time, and the badge
    // shown when this run set it.
    Ref<Text> level_stars_text, best_time_text;
    Ref<SceneNode> new_best_badge;
    Ref<SceneNode> video_LifeContent, buy_LifeContent, get_A_Life;
    Ref<Image> life_Content;  // its fill, 1 to 0, is the revive countdown
    float waitTime_For_Paid_Life = 5.0f;
    bool once_new_Life = false;
    // The race clock counts driving time: from GO (the first "start_Engine"), not from the scene's
    // start, so the start button and the countdown cost nothing; it stops with the race.
    double start_time = 0;
    bool clock_started = false;
    double clock_stopped_at = 0;  // the race's time once the timer has stopped
    Ref<Text> timerText;
    bool timer_Stopped = false;
    // The mark beside the timer while the game runs fast between a pink and a blue gate.
    Ref<SceneNode> fast_clock_pill;
    Ref<Text> fast_clock_text;
    // The game's speed when the pause came, given back on resume: a pause between the gates does
    // not take the fast clock away.
    float resume_time_scale = 1.0f;
    Ref<SceneNode> playButtonSound;  // the main camera, which plays the button sounds
    int level_coins = 0;
    int Mode = 0;
    Ref<SceneNode> share_button;  // the complete panel's share bonus, hidden once it has paid
    bool share_paid = false;      // the share bonus of this level end has been paid

    // --- lifecycle ---
    void on_create() override;
    void before_first_frame() override;
    void every_frame() override;

    // --- race-time display ---
    void enable_para_objs();
    void disable_para_objs();
    void update_time();
    void update_time_gui() {}  // the level clock reports here; nothing is shown for it
    void start_race_clock();   // at GO; a revive or a cutscene's GO keeps the clock running
    void stop_Timer();
    double race_seconds() const;  // driving time so far, or the race's time once it has ended
    void update_fast_clock();
    void Show_AirTime();
    void Update_AirTime(int addition);
    void Disable_AirTime();
    void Show_XP();
    void Set_Position_In_Victory(int pos);
    void Update_Laps(int curr_Lap);
    void Enable_WrongDirectionPanel();
    void Disable_WrongDirectionPanel();
    void Make_NOS_Interactable();
    void Make_NOS_Interactable_False();
    void enable_Controls_Tick();

    // --- end of race ---
    void game_is_ended(bool status);
    void Show_PreSuccess_Panel();
    void Mission_Success();
    void calculate_scores();
    void record_level_result();  // a won race's stars and best time, saved and shown
    void reward_video_add_coins();
    void share_add_coins();

    // --- revive offer ---
    void get_Paid_Life();
    void show_LifePanel(bool _isVideoAvail);
    void Give_The_Life(bool temp);
    // The offer's "no thanks": the race is lost at once, as when the countdown runs out.
    void no_thanks_pressed();

    // --- pause and panel buttons ---
    void paused_btn_pressed();
    void resume_pressed();
    void music_clicked(SceneNode* button);
    void sound_clicked(SceneNode* button);
    void restart_btn_pressed();
    void home_btn_pressed();
    void next_button_pressed();
    void upgrade_button_pressed();
    void buy_button_pressed();
    void ok_pressed_doubled();
    void rate_us_pressed();
    void yes_or_no(int answer);
    void open_more_games();
    void open_privacy_link();
    void simple_share();
    void notification_reward();
    void close_notification_reward();

    // --- interstitials ---
    void show_ad_without_date_checker(int kind);
    void show_ad_with_date_checker(int kind);

    // --- item buttons ---
    void air_strike_pressed();
    void medi_kit_pressed();
    void grenade_pressed();
    void rocket_launcher_used();
    void refresh_values();
    void start_play();

private:
    static void show(const Ref<SceneNode>& node, bool shown);  // a missing panel is skipped
    void listen_to_the_race();
    bool is_player_car(const SceneNode* car) const;
    void show_air_time_score(int points);
    TimedRoutine hide_xp_later();
    void revive_countdown();
    void give_up_the_life();  // once per offer: the race ends as lost
    void play_button_sound(const char* sound);
    void leave_for(const std::string& scene);
    void open_link(const std::string& address);
    void show_interstitial(int kind, bool date_check);
};

// The fast clock's mark for a time scale, "×1.8"; "" when the game runs at normal speed or slower.
std::string fast_clock_mark(float time_scale);

// The language key of the label an air-time score earns, or "" below the first one.
std::string air_time_status(int points);

}  // namespace vk
