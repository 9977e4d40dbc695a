// The ring of hills round an environment is one backdrop for every level, but the levels run
// in different directions and lengths: a long one would drive into a hill's side, a green wall
// filling the screen. Before the race's first frame, each hill that stands within reach of the
// level's road or rails moves straight out from the ring's middle until it is clear.
#pragma once

#include <glm/vec3.hpp>

#include "engine/script.h"

namespace vk {

class hills_clear_of_the_road : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    glm::vec3 ring_centre{0.0f, 0.0f, 500.0f};
    float clearance = 150.0f;  // metres of open land between a hill and the road
    float step = 40.0f;        // metres a hill moves out at a time

    void before_first_frame() override;
};

}  // namespace vk
