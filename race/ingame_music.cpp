/*
 * Starts the race's music from the source on its own node, filling an empty clip with the first
 * track, and swaps to the second track when the alarm is raised.
 */
#include "race/ingame_music.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "race/game_manager.h"
#include "state/run_state.h"

namespace vk {

const HandlerTable& ingame_music::handler_table() {
    static const HandlerTable table("ingame_music",
                                    {handler<&ingame_music::change_music>("change_music")});
    return table;
}

void ingame_music::on_create() {
    node().set_tag(kTag);
}

void ingame_music::before_first_frame() {
    if (SceneNode* gui = find_with_tag("ingamegui"))
        game_manager_script = gui->get_script<GameManager>();
    auto* source = node().get_script<AudioSource>();
    if (!source) return;
    if (!source->clip) source->clip = clip1;
    if (source->clip) source->play();
}

void ingame_music::change_music() {
    // The flag is set before the source is looked up, so a call on a node without one still raises
    // the run-wide alarm and uses up the swap.
    if (flag_alarm) return;
    flag_alarm = true;
    run_state().is_alarm = true;
    auto* source = node().get_script<AudioSource>();
    if (!source) return;
    source->stop();
    source->clip = clip2;
    if (clip2) source->play();
}

}  // namespace vk
