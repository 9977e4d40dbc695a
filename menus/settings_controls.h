// The settings panel's controls, each mirroring one saved key: it shows the key's value when it
// becomes active and writes the key back whenever the player moves or presses it.
//
// Sliders: two volume pairs (sound_value / sound_senstivity_value on `sound_value`, music_value /
// music_senstivity_value on `music_value`, each also setting the run-wide volume and showing a
// percentage) and sensitivity_value on `sen_value`, kept in 0.1..1. A missing key is created at
// 0.5 by the first slider that reads it.
//
// sprite_switch: the on/off look of a mute switch. "yes" in `Music` or `Sound` means that channel
// is off; the menu's and the race's switch handlers write the key, then send "sprite_swap" (music)
// or "sprite_swap2" (sound), and the switch shows the new look and sets the volume key to 0 or 1.
#pragma once

#include <string_view>

#include "engine/script.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace vk {

struct RunState;

// The shared part of the five slider scripts.
class saved_slider : public Script {
public:
    static const HandlerTable& handler_table();

    Ref<Slider> sen_slider;
    Ref<Text> PerText;  // the value as a percentage (volume sliders only)

    void on_activate() override { set_value(); }
    void before_first_frame() override { set_value(); }

    void set_value();
    void on_slider_change();

protected:
    saved_slider(std::string_view key, float RunState::*volume, float lowest)
        : key_(key), volume_(volume), lowest_(lowest) {}

private:
    std::string_view key_;
    float RunState::*volume_;  // the run-wide volume it sets, or null
    float lowest_;   // the smallest value stored
};

#define VK_SAVED_SLIDER(name)                                                    \
    class name : public saved_slider {                                           \
    public:                                                                      \
        static const HandlerTable& handler_table();                              \
        const HandlerTable& handlers() const override { return handler_table(); } \
        name();                                                                  \
    };

VK_SAVED_SLIDER(sound_value)
VK_SAVED_SLIDER(sound_senstivity_value)
VK_SAVED_SLIDER(music_value)
VK_SAVED_SLIDER(music_senstivity_value)
VK_SAVED_SLIDER(sensitivity_value)

#undef VK_SAVED_SLIDER

// slider_nudge: the − and + buttons beside a slider, so the keys and the pad can move it too. A
// nudge moves the slider as a drag would, and the slider's own script stores the value.
class slider_nudge : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<Slider> slider;

    void nudge(float amount);
};

class sprite_switch : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> on;   // the look of a channel that plays
    Ref<SceneNode> off;  // the look of a muted channel
    bool isMusic = false;

    void on_create() override { show_state(); }
    void on_activate() override { show_state(); }

    void sprite_swap();   // after `Music` was written
    void sprite_swap2();  // after `Sound` was written

private:
    void show_state();
    void show_look(bool channel_on);
};

}  // namespace vk
