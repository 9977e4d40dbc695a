// What the main menu writes each time it starts, before its first frame: its first-run values,
// the rate-us permission when it is missing, "like_game" on every start, and the language on the
// very first start. The value displays of the scene are refreshed after.
#pragma once

namespace vk {

class Engine;

// True on the first start (no language chosen yet), when the menu opens on the language choice.
bool write_main_menu_start_values(Engine& engine);

}  // namespace vk
