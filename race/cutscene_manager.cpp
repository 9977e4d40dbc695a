#include "race/cutscene_manager.h"

#include "engine/scene_node.h"
#include "race/car_to_on_cutscene.h"
#include "state/game_data.h"

namespace vk {

const HandlerTable& CutsceneManager::handler_table() {
    static const HandlerTable table("CutsceneManager",
                                    {handler<&CutsceneManager::PlayCutscene>("PlayCutscene")});
    return table;
}

void CutsceneManager::before_first_frame() {
    const int car = game_data::get_Instance()->ist_weapon_no();
    // The cutscenes are made for the first five cars: any other car races on without them (and
    // a cutscene without a copy of the car to show never plays).
    const CarToOnCutscene* copies =
        CutsceneObject ? CutsceneObject->get_script_in_children<CarToOnCutscene>(true) : nullptr;
    if (car < 1 || car > kLastCutsceneCar || (copies && !copies->has_copy(car))) {
        node().set_active(false);
        return;
    }
    node().set_active(true);
    if (RemoveParent) node().set_parent(nullptr, true);
}

void CutsceneManager::PlayCutscene() {
    if (CutsceneObject) CutsceneObject->set_active(true);
}

}  // namespace vk
