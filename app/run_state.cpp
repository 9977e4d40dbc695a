/*
 * Assigns starting values to static fields of several race classes, which would otherwise carry
 * over from one race to the next.
 */
#include "app/run_state.h"

#include "race/game_manager.h"
#include "race/game_starter.h"
#include "race/ingame_music.h"
#include "race_ui/in_game_gui.h"

namespace vk {

void reset_run_state() {
    // A new run-wide field needs its line here too, or its old value reaches the next race.
    GameManager::level_no = 0;
    GameManager::level_start_count = 0;
    game_starter::is_Race_Begin = false;
    game_starter::is_level_restart = false;
    InGameGUI::is_Waiting = false;
    GameManager1::make_character_selection = false;
    GameManager1::sound_volume = 0.5f;
    GameManager1::music_volume = 0.5f;
    GameManager1::isSoundMute = false;
    GameManager1::isMusicMute = false;
    ingame_music::is_alarm = false;
}

}  // namespace vk
