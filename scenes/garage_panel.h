// The main menu's garage: the car cards on a panel of the menu's canvas, and in the scene the
// stand with every car's model, a light and the menu's camera circling the stand.
#pragma once

#include <vector>

namespace vk {

class Camera;
class Scene;
class SceneNode;
class inventory;
class weapon_selection;
struct RaceContent;

struct GaragePanel {
    SceneNode* panel = nullptr;          // the garage panel (`character_Selection`), hidden
    weapon_selection* garage = nullptr;  // its script; the menu fills main_menu and the level list
    SceneNode* stand = nullptr;          // tagged "selection_cars": the models' stand
    Camera* camera = nullptr;            // the menu's main camera
    SceneNode* upgrades = nullptr;       // the upgrade panel, opened from an owned car's card
    std::vector<inventory*> upgrade_rows;  // the menu gives them the not-enough-coins panel
};

GaragePanel build_garage_panel(SceneNode* canvas, Scene& scene, const RaceContent& content);

}  // namespace vk
