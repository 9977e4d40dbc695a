// What the level-list scripts share: the length of a list, the saved value of a mode's list, and
// the click they send to the main camera.
#pragma once

namespace vk {

class PrefStore;

// The highest open level of the list of `mode` (1 normal, 2 ramp, 3 pro); for another mode value
// the number the caller had, `kept`.
int unlocked_level_of_mode(PrefStore& prefs, int mode, int kept);

// "Click" to the main camera's node: its button-sound player answers with the click sound.
void click_on_main_camera();

}  // namespace vk

#include <string_view>

namespace vk {

// The stars a saved star string gives one level: its digit at the level's position, 0 for a
// character that is not a digit or a position the string does not reach.
int stars_of_level(std::string_view stars, int level);

}  // namespace vk
