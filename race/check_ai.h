// checkAI: the aim zone of the player's car. While a computer car is inside it, the car's gun aims
// at that car and fires.
#pragma once

#include "engine/script.h"

namespace vk {

class checkAI : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> playerWeapon;  // the node carrying the gun (enemy_weapon_controller)

    void on_trigger_stay(SceneNode& other) override;
};

}  // namespace vk
