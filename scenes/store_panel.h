// The store panel and the not-enough-coins panel, the same in the main menu and in the race.
#pragma once

namespace vk {

class SceneNode;

// The not-enough-coins panel (tagged "nec"), hidden. `garage_panel` is the panel whose car model
// comes back when the notice closes (none in the race).
SceneNode* build_not_enough_coins_panel(SceneNode* canvas, SceneNode* garage_panel);

// The store panel (tagged "store"), hidden: medic kits and air strikes by the one and by the five,
// their counts and the balance. In a race its close button goes back to the race; in the menu it
// goes back to the panel that opened it.
SceneNode* build_store_panel(SceneNode* canvas, SceneNode* not_enough_coins, bool in_race);

}  // namespace vk
