// The run-wide sound and music volumes come from the saved `sound_value` and `music_value`, so a
// volume changed in one run is the one heard in the next.
#pragma once

#include "engine/services/pref_store.h"

namespace vk {

// Copies the saved volumes into GameManager1. A missing key, a value of another kind or one that
// is not a number leaves the run-wide volume as it was; a value outside 0..1 is clamped.
void follow_saved_volumes(const PrefStore& prefs);

}  // namespace vk
