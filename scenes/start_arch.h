// The start arch: a chequered arch over the road a few metres ahead of the car's start, with a
// chequered flag hanging from its crossbar. The flag (racing_Flag) waves before the countdown and
// is taken down when the count begins; the arch stays, high enough for the chase view to pass
// under. start_arch_fit stands it on the level's road, its posts just outside the road's edges.
#pragma once

#include "engine/script.h"

namespace vk {

class Scene;
class SceneNode;

class start_arch_fit : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float ahead = 7.0f;           // metres from the car's start to the arch
    float nominal_span = 20.0f;   // the crossbar as built, stretched to the road's width
    float narrowest_half = 4.0f;  // when the road's edges cannot be found

    void before_first_frame() override;
};

inline constexpr float kStartArchBarBottom = 8.0f;  // metres above the road: over the eye

// Builds the arch (placed once the level is there) and returns its flag, with the "wave" animation.
SceneNode* build_start_arch(Scene& scene);

}  // namespace vk
