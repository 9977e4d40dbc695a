/*
 * Climbs from the script's own node to the nearest one with a VehicleController, repairs that car,
 * then sets off the glow and the sound where they exist.
 */
#include "race/medic_kit.h"

#include "engine/effects/particle_emitter.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "engine/scene_node.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {

const HandlerTable& medic_kit::handler_table() {
    static const HandlerTable table("medic_kit",
                                    {handler<&medic_kit::use_medic_kit>("use_medic_kit")});
    return table;
}

void medic_kit::use_medic_kit() {
    // The first controller found ends the walk, so one use mends one car; with none up to the
    // root, nothing happens, not even the sound.
    for (SceneNode* at = &node(); at; at = at->parent())
        if (auto* car = at->get_script<VehicleController>()) {
            car->repair();
            // The player sees and hears the kit work, dents or none.
            if (SceneNode* glow = at->find("effects/heal"))
                if (auto* emitter = glow->get_script<ParticleEmitter>())
                    emitter->burst(emitter->settings.burst_count);
            if (SceneNode* sound = find_with_tag("interactive_sound"))
                send_message(sound, "play_heal");
            return;
        }
}

}  // namespace vk
