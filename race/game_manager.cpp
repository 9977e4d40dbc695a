#include "race/game_manager.h"

#include "engine/engine.h"
#include "race/level_scripts.h"
#include "race/race_events.h"

namespace vk {

const HandlerTable& GameManager::handler_table() {
    static const HandlerTable table(
        "GameManager",
        {handler<&GameManager::call_game_end>("call_game_end"),
         handler<&GameManager::send_msg_for_game_end>("send_msg_for_game_end"),
         handler<&GameManager::player_won>("player_won"), handler<&GameManager::PlayEnd>("PlayEnd"),
         handler<&GameManager::player_dead>("player_dead"),
         handler<&GameManager::game_lost_called>("game_lost_called")});
    return table;
}

void GameManager::call_game_end() {
    if (game_end_called) return;
    game_end_called = true;
    // The outcome is the one taken now: a caller setting `is_game_status` afterwards (a fall
    // after the finish) must not turn a win into a loss in the message that follows.
    decided_status_ = is_game_status;
    // A win lights the finish's fireworks, whichever way it came.
    if (is_game_status) start_env_fireworks();
    invoke_later("send_msg_for_game_end", 0.1);
    if (SceneNode* sound = find_with_tag("interactive_sound"))
        send_message(sound,
                     is_game_status ? "play_mission_accomplished" : "play_generic_mission_fail");
}

void GameManager::send_msg_for_game_end() {
    engine().bus().post(RaceOutcome{game_end_called ? decided_status_ : is_game_status});
}

void GameManager::player_won() {
    is_game_status = true;
    call_game_end();
}

void GameManager::PlayEnd() {
    player_won();
}

void GameManager::player_dead() {
    is_game_status = false;
    call_game_end();
}

void GameManager::game_lost_called() {
    player_dead();
}

TimedRoutine GameManager::show_Victory_Panel() {
    co_await wait_seconds(1.0);
    engine().bus().post(RaceOutcome{is_game_status});
}

}  // namespace vk
