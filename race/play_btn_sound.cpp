/*
 * Gives each button event its own clip and sends them all through play(), which owns the checks
 * for a missing source or clip. Callers use the methods directly or by the names in the handler
 * table.
 */
#include "race/play_btn_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace vk {

const HandlerTable& play_btn_Sound::handler_table() {
    // Messages find a method by the string given here, so the spelling and case of these names
    // must match what the senders use.
    static const HandlerTable table(
        "play_btn_Sound",
        {handler<&play_btn_Sound::Click>("Click"),
         handler<&play_btn_Sound::Start_Game>("Start_Game"),
         handler<&play_btn_Sound::Career>("Career"), handler<&play_btn_Sound::buy>("buy"),
         handler<&play_btn_Sound::Back>("Back"), handler<&play_btn_Sound::Pause>("Pause"),
         handler<&play_btn_Sound::Exit>("Exit"), handler<&play_btn_Sound::LevelClick>("LevelClick"),
         handler<&play_btn_Sound::Whoosh>("Whoosh")});
    return table;
}

void play_btn_Sound::before_first_frame() {
    // This may leave asource null when the node has no source; play() then looks again at each
    // call.
    asource = node().get_script<AudioSource>();
}

void play_btn_Sound::play(const AudioClipPtr& clip) {
    // A button pressed in the same frame the scene was built comes before the first frame.
    if (!asource) asource = node().get_script<AudioSource>();
    // An unassigned clip simply makes its button silent.
    if (asource && clip) asource->play_one_shot(clip);
}

void play_btn_Sound::Click() {
    play(btn_click);
}
void play_btn_Sound::Start_Game() {
    play(start_Sound);
}
void play_btn_Sound::Career() {
    play(career_Sound);
}
void play_btn_Sound::buy() {
    play(buySound);
}
void play_btn_Sound::Back() {
    play(back_Sound);
}
void play_btn_Sound::Pause() {
    play(pause_Btn);
}
void play_btn_Sound::Exit() {
    play(exit_btn);
}
void play_btn_Sound::LevelClick() {
    play(level_click);
}
void play_btn_Sound::Whoosh() {
    play(whoosh_Sound);
}

}  // namespace vk
