// GameManager: where every way a race can end comes together. It takes the first outcome only,
// plays the matching jingle and, 0.1 s of game time later, tells the in-race GUI on its own node
// ("game_is_ended") whether the race was won.
#pragma once

#include "engine/script.h"

namespace vk {

class GameManager : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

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

}  // namespace vk
