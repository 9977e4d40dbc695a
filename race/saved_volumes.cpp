/*
 * Turns stored preferences into volumes and mute answers that the audio code can use as they are.
 * follow_saved_volumes passes both volume keys through saved_volume and writes only usable results
 * to the run state.
 */
#include "race/saved_volumes.h"

#include <algorithm>
#include <cmath>

#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {

std::optional<float> saved_volume(const PrefStore& prefs, std::string_view key) {
    const std::optional<PrefValue> saved = prefs.read(key);
    if (!saved) return std::nullopt;
    float value = 0.0f;
    // Whole numbers count too: a volume stored as the int 1 reads as 1.0.
    if (const float* as_float = std::get_if<float>(&*saved))
        value = *as_float;
    else if (const int* as_int = std::get_if<int>(&*saved))
        value = static_cast<float>(*as_int);
    else
        return std::nullopt;
    // std::clamp would hand NaN back unchanged, so it has to be dropped before the clamp.
    if (!std::isfinite(value)) return std::nullopt;
    return std::clamp(value, 0.0f, 1.0f);
}

void follow_saved_volumes(const PrefStore& prefs) {
    if (auto sound = saved_volume(prefs, keys::sound_value)) run_state().sound_volume = *sound;
    if (auto music = saved_volume(prefs, keys::music_value)) run_state().music_volume = *music;
}

bool channel_switched_off(const PrefStore& prefs, bool music) {
    // The run's flag is asked first, so a saved "no" cannot override it.
    if (music ? run_state().isMusicMute : run_state().isSoundMute) return true;
    const std::optional<PrefValue> saved =
        prefs.read(music ? keys::music_switch : keys::sound_switch);
    const std::string* text = saved ? std::get_if<std::string>(&*saved) : nullptr;
    return text && *text == "yes";
}

}  // namespace vk
