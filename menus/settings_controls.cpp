/*
 * Connects the settings' sliders and on/off pictures to the saved preferences. A slider change is
 * stored within its limits and then read back through set_value, which updates the slider, the
 * running volume and the percentage together. The sprite_switch handlers write full or zero to the
 * same saved levels, according to the saved switches.
 */
#include "menus/settings_controls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {

// --- sliders -------------------------------------------------------------------------------------

const HandlerTable& saved_slider::handler_table() {
    static const HandlerTable table("saved_slider",
                                    {handler<&saved_slider::set_value>("set_value"),
                                     handler<&saved_slider::on_slider_change>("on_slider_change")});
    return table;
}

// Loads the saved level into the slider and, for a volume, into the run state and the label. A key
// not saved yet is created at 0.5.
void saved_slider::set_value() {
    PrefStore& prefs = engine().prefs();
    float value = 0.5f;
    if (prefs.has(key_))
        value = prefs.get_float(key_, 0.5f);
    else
        prefs.set_float(key_, value);
    // A stored value that is not a number shows (and plays) as the middle of the range.
    if (!std::isfinite(value)) value = 0.5f;
    // Set without notifying, because on_slider_change itself ends by calling set_value and a
    // notification could lead back into it.
    if (sen_slider) sen_slider->set_value_without_notify(value);
    // A slider without a volume member stops here, so its percentage label is left alone.
    if (!volume_) return;
    float& volume = run_state().*volume_;
    volume = std::clamp(value, 0.0f, 1.0f);
    const float shown = sen_slider ? sen_slider->value() : volume;
    // The small nudge keeps 0.29 from showing as 28 through float rounding.
    if (PerText) PerText->text = std::to_string(static_cast<int>(shown * 100.0f + 1e-3f)) + "%";
}

void saved_slider::on_slider_change() {
    if (!sen_slider) return;
    // The check for a finite number has to precede the clamp, since std::clamp passes a NaN
    // through unchanged.
    float value = sen_slider->value();
    // A value from outside 0..1 (or not a number) is stored as the nearest allowed one.
    if (!std::isfinite(value)) value = lowest_;
    engine().prefs().set_float(key_, std::clamp(value, lowest_, 1.0f));
    // Shows the stored value again, so a slider dragged below its limit moves back: with a lowest
    // value of 0.1, 0.04 is saved and shown as 0.1.
    set_value();
}

// Each class gets its own table under its own name, built on saved_slider's table so the two
// shared handlers stay reachable. The classes differ only in key, volume member and lowest value.
#define VK_SAVED_SLIDER_DEF(name, key, volume, lowest)                                       \
    const HandlerTable& name::handler_table() {                                              \
        static const HandlerTable table(#name, saved_slider::handler_table(), {});           \
        return table;                                                                        \
    }                                                                                        \
    name::name() : saved_slider(key, volume, lowest) {}

// The two sound sliders share a key and a volume, as do the two music ones, so either of a pair
// changes the same setting.
VK_SAVED_SLIDER_DEF(sound_value, keys::sound_value, &RunState::sound_volume, 0.0f)
VK_SAVED_SLIDER_DEF(sound_senstivity_value, keys::sound_value, &RunState::sound_volume, 0.0f)
VK_SAVED_SLIDER_DEF(music_value, keys::music_value, &RunState::music_volume, 0.0f)
VK_SAVED_SLIDER_DEF(music_senstivity_value, keys::music_value, &RunState::music_volume, 0.0f)
VK_SAVED_SLIDER_DEF(sensitivity_value, keys::sen_value, nullptr, 0.1f)

#undef VK_SAVED_SLIDER_DEF

const HandlerTable& slider_nudge::handler_table() {
    static const HandlerTable table("slider_nudge", {handler<&slider_nudge::nudge>("nudge")});
    return table;
}

// Works in hundredths: 0.537 plus 0.1 becomes 0.64.
void slider_nudge::nudge(float amount) {
    // Rounded to the step, so ten presses from anywhere land on the ends.
    if (slider)
        slider->set_value(std::round((slider->value() + amount) * 100.0f) / 100.0f);
}

// --- sprite_switch -------------------------------------------------------------------------------

const HandlerTable& sprite_switch::handler_table() {
    static const HandlerTable table("sprite_switch",
                                    {handler<&sprite_switch::sprite_swap>("sprite_swap"),
                                     handler<&sprite_switch::sprite_swap2>("sprite_swap2")});
    return table;
}

// Exactly one of the two nodes is active when both are set.
void sprite_switch::show_look(bool channel_on) {
    if (on) on->set_active(channel_on);
    if (off) off->set_active(!channel_on);
}

void sprite_switch::show_state() {
    const auto key = isMusic ? keys::music_switch : keys::sound_switch;
    // The saved switch records silence: "yes" means the channel is off.
    show_look(engine().prefs().get_string(key) != "yes");
}

// Reads the music switch without changing it, so the new state must be saved before this runs. The
// saved level becomes 1 or 0, replacing a slider position such as 0.4.
void sprite_switch::sprite_swap() {
    const bool channel_on = engine().prefs().get_string(keys::music_switch) != "yes";
    show_look(channel_on);
    engine().prefs().set_float(keys::music_value, channel_on ? 1.0f : 0.0f);
}

// The same for sound; neither handler looks at isMusic, which only show_state uses.
void sprite_switch::sprite_swap2() {
    const bool channel_on = engine().prefs().get_string(keys::sound_switch) != "yes";
    show_look(channel_on);
    engine().prefs().set_float(keys::sound_value, channel_on ? 1.0f : 0.0f);
}

}  // namespace vk
