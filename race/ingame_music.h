// ingame_music: the race's music, on the node tagged "ingame_music". It starts its source before
// the first frame; change_music() swaps to the second track once (the alarm) and never back.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/script.h"

namespace vk {

class GameManager;

class ingame_music : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr const char* kTag = "ingame_music";

    AudioClipPtr clip1, clip2;
    bool flag_alarm = false;               // this music has swapped already
    Ref<GameManager> game_manager_script;  // the race's outcome, taken before the first frame

    void on_create() override;
    void before_first_frame() override;
    void change_music();
};

}  // namespace vk
