// play_btn_Sound: the button sounds, on the main camera's node of each scene. Menus and panels
// call it directly or send "Click" (and the other names) to that node. Each sound plays once on
// the node's own source when both the source and the clip are there, and is silent otherwise.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/script.h"

namespace vk {

class AudioSource;

class play_btn_Sound : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    AudioSource* asource = nullptr;  // the node's source, taken before the first frame

    AudioClipPtr btn_click, start_Sound, career_Sound, back_Sound, whoosh_Sound, pause_Btn,
        exit_btn, level_click, buySound;

    void before_first_frame() override;

    void Click();       // most buttons
    void Start_Game();  // restart and next
    void Career();      // the garage's way on to the level lists
    void buy();         // a car bought
    void Back();        // back buttons
    void Pause();       // the race's pause
    void Exit();        // the exit panel
    void LevelClick();  // a level chosen
    void Whoosh();      // the garage turning to another car

private:
    void play(const AudioClipPtr& clip);
};

}  // namespace vk
