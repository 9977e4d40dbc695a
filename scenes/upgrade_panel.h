// The garage's upgrade panel: a card per car with a row per stat the car's file lets the player
// upgrade — its level bar and read-out, the next level's price and the button that buys it.
#pragma once

#include <vector>

namespace vk {

class SceneNode;
class inventory;
class weapons_upgrade;
struct RaceContent;

struct UpgradePanel {
    SceneNode* panel = nullptr;  // hidden until the garage's upgrade button opens it
    weapons_upgrade* script = nullptr;
    std::vector<inventory*> rows;  // the menu gives each its not-enough-coins panel
};

// `garage_panel` is where its back button returns to.
UpgradePanel build_upgrade_panel(SceneNode* parent, SceneNode* garage_panel,
                                 const RaceContent& content);

}  // namespace vk
