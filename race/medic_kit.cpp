/*
 * Repairs the car that carries this node.
 */
#include "race/medic_kit.h"

#include "engine/scene_node.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {

const HandlerTable& medic_kit::handler_table() {
    static const HandlerTable table("medic_kit",
                                    {handler<&medic_kit::use_medic_kit>("use_medic_kit")});
    return table;
}

void medic_kit::use_medic_kit() {
    // The climb starts at this node itself and stops at the nearest vehicle controller; with none
    // up to the root, nothing happens.
    for (SceneNode* at = &node(); at; at = at->parent())
        if (auto* car = at->get_script<VehicleController>()) {
            car->repair();
            return;
        }
}

}  // namespace vk
