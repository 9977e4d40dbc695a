#include "race/shake_on_impacts.h"

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "race/car_status.h"

namespace vk {

const HandlerTable& shake_on_impacts::handler_table() {
    static const HandlerTable table("shake_on_impacts",
                                    {handler<&shake_on_impacts::play_landing>("play_landing"),
                                     handler<&shake_on_impacts::play_explode>("play_explode")});
    return table;
}

void shake_on_impacts::shake() {
    if (camera) send_message(camera.get(), "shakeCam");
}

void shake_on_impacts::play_landing() {
    shake();
}

// The wrecked car is still in the scene while its explosion is announced (it goes at the end of
// the frame): a wreck within reach of the player is felt, one across the map is not.
void shake_on_impacts::play_explode() {
    const SceneNode* player = engine().find_with_tag("car");
    if (!player) return;
    for (SceneNode* car : engine().find_all_with_tag("AI_Car")) {
        const auto* status = car->get_script<CarStatus>();
        if (!status || status->Ai_CarHealth > 0) continue;
        if (glm::length(car->position() - player->position()) <= kNearWreck) {
            shake();
            return;
        }
    }
}

}  // namespace vk
