/*
 * For each "AI_Car" node reported in the zone, writes its position to the gun, then calls
 * start_firing; among several, the last reported sets the target.
 */
#include "race/check_ai.h"

#include "engine/engine.h"
#include "race/enemy_weapon_controller.h"

namespace vk {

const HandlerTable& checkAI::handler_table() {
    static const HandlerTable table("checkAI");
    return table;
}

void checkAI::on_trigger_stay(SceneNode& other) {
    if (other.tag() != "AI_Car" || !playerWeapon) return;
    auto* gun = playerWeapon->get_script<enemy_weapon_controller>();
    if (!gun) return;
    gun->_target = other.position();
    gun->start_firing();
}

}  // namespace vk
