// GameManager: where every way a race can end comes together. It takes the first outcome only,
// plays the matching jingle and, 0.1 s of game time later, tells the in-race GUI on its own node
// ("game_is_ended") whether the race was won. It also holds the run-wide race choices the menus
// fill in.
#pragma once

#include "engine/script.h"

namespace vk {

class GameManager : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // --- run-wide, for the whole run of the app, never saved ---
    static inline int level_no = 0;           // chosen level in its mode's list, 1-based; 0 unset
    static inline int level_start_count = 0;  // race starts since the app started
    static inline int car_control_type = 0;   // the settings' choice; races read `control_type`
    static inline int weapon_upgrade_no = 0;  // car whose upgrade panel opens

    bool game_end_called = false;  // the outcome has been taken; later ones are ignored
    bool is_game_status = false;   // true won, false lost; callers may set it before call_game_end

    void call_game_end();
    void send_msg_for_game_end();
    void player_won();
    void PlayEnd();
    void player_dead();
    void game_lost_called();
    bool is_game_ended() const { return game_end_called; }
    // For scenes that want the victory panel a second after the outcome; the race never starts it.
    TimedRoutine show_Victory_Panel();

private:
    bool decided_status_ = false;  // is_game_status when the outcome was taken
};

// Run-wide settings holder: volumes, mute choices and the menu's "open on the level list" flag.
struct GameManager1 {
    static inline float sound_volume = 0.5f;  // sounds are skipped at 0 or below
    static inline float music_volume = 0.5f;
    static inline bool isSoundMute = false;
    static inline bool isMusicMute = false;
    static inline bool make_character_selection = false;
};

}  // namespace vk
