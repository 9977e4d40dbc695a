// The run-wide sound and music volumes come from the saved `sound_value` and `music_value`, so a
// volume changed in one run is the one heard in the next.
#pragma once

#include <optional>
#include <string_view>

#include "engine/services/pref_store.h"

namespace vk {

// A saved volume read as 0..1. A missing key, a value of another kind or one that is not a number
// gives nothing; a value outside 0..1 is clamped.
std::optional<float> saved_volume(const PrefStore& prefs, std::string_view key);

// Copies the saved volumes into GameManager1. Where saved_volume gives nothing the run-wide volume
// stays as it was.
void follow_saved_volumes(const PrefStore& prefs);

// The channel's mute switch is off: its saved switch (`Music` or `Sound`) says "yes", or the last
// press of a switch in this run (GameManager1) turned it off.
bool channel_switched_off(const PrefStore& prefs, bool music);

}  // namespace vk
