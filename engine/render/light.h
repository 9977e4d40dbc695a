// Light: a directional light (the sun of a level), shining along its node's +Z.
#pragma once

#include <glm/vec3.hpp>

#include "engine/render/color.h"
#include "engine/script.h"

namespace vk {

enum class LightShadows { None, Hard, Soft };

class Light : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Color color = kWhite;
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadow_strength = 1.0f;  // 0 no darkening .. 1 full shadow

    bool is_lighting() const { return is_active_and_enabled(); }
    glm::vec3 direction() const;  // world direction the light travels
};

}  // namespace vk
