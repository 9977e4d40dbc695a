// RunState: the game's run-wide values — they last for the whole run of the app and are never
// saved. The running engine keeps the one RunState, so a new engine starts a new run; scripts
// reach it through run_state().
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/events.h"
#include "engine/ref.h"

namespace vk {

class Language_Changer_Manager;
class SceneNode;

struct RunState : RunStateBase {
    // --- the race choices the menus fill in (GameManager's) ---
    int level_no = 0;           // chosen level in its mode's list, 1-based; 0 unset
    int level_start_count = 0;  // race starts since the app started
    int car_control_type = 0;   // the settings' choice; races read `control_type`
    int weapon_upgrade_no = 0;  // car whose upgrade panel opens

    // --- settings (GameManager1's): volumes, mute choices, the menu's "open on the garage" ---
    float sound_volume = 0.5f;  // sounds are skipped at 0 or below
    float music_volume = 0.5f;
    bool isSoundMute = false;
    bool isMusicMute = false;
    bool make_character_selection = false;

    // --- the race under way ---
    bool is_Race_Begin = false;         // the car may drive: set by "start_Engine" (game_starter)
    bool is_level_restart = false;      // set by restart, never cleared in a run (game_starter)
    bool is_Waiting = false;            // the revive countdown runs (InGameGUI)
    bool is_slowmo = false;             // a slow-motion request waits for this frame (SlowMotion)
    bool is_slowmo_in_process = false;  // the game runs slowed by SlowMotion
    bool is_alarm = false;              // the race music's second track has started (ingame_music)
    // (the way point's Id, the car that passed it); shared by every way point (WayPoint).
    Event<int, SceneNode*> onStatusChange;

    // --- what the promotion settings and the ad layer tell the game ---
    // Outside addresses (links); empty until the promotion settings fill them, and an empty
    // address opens nothing.
    std::string rate_us_link;
    std::string more_games_link;
    std::string more_games_link1;
    std::string privacy_link;
    int MyAdSettingValue = 0;         // remote ad switch (read_date): 0 house ads off, 1 on, 2 full
    bool custom_ins_started = false;  // the house interstitial is on screen (Custom_Interstitial)
    bool ignore_country = false;      // the release gate skips its country check (preloadingscene)
    std::string account_name_is;      // the publisher account (Get_Data_From_Server)

    // --- scripts kept once for the whole run ---
    struct KeptOnce {
        bool objCreated = false;  // the run's copy has been kept; later copies go
    };
    KeptOnce infinite_object;
    struct LanguageManager {
        bool objCreated = false;
        Ref<Language_Changer_Manager> instance;  // the manager that answers look-ups
    };
    LanguageManager language_manager;

    // --- the main menu's mission counters (main_menu_1's); nothing reads them ---
    int mission_no = 0;
    int levels_in_mission = 30;

    void reset() override { *this = RunState(); }
};

// The running engine's RunState.
inline RunState& run_state() {
    return engine().run_state<RunState>();
}

}  // namespace vk
