// The sun's view for the shadow map: everything along one sun ray shares a texel and lies deeper
// the further the light has travelled, so a caster shades what is downsun of it and nothing else.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/window/shadow_map.h"

namespace vk {
namespace {

glm::vec3 light_space(const glm::mat4& light, glm::vec3 world) {
    const glm::vec4 clip = light * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(ShadowMap, ASunRayKeepsItsTexelAndDeepensAsItTravels) {
    const glm::vec3 suns[] = {
        glm::normalize(glm::vec3(0.45f, -0.75f, 0.5f)),  // the default afternoon sun
        glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f)),
        glm::vec3(0.0f, -1.0f, 0.0f),  // straight down: no up to lean on
    };
    const glm::vec3 focus(10.0f, 0.0f, 40.0f);
    const float texel = 2.0f / ShadowMap::kSize;  // in clip units
    for (const glm::vec3 sun : suns) {
        const glm::mat4 light = ShadowMap::light_matrix(sun, focus);
        const glm::vec3 roof = focus + glm::vec3(3.0f, 4.0f, -2.0f);
        const glm::vec3 ground = roof + sun * (4.0f / -sun.y);  // where its shadow lands
        const glm::vec3 at_roof = light_space(light, roof), at_ground = light_space(light, ground);
        EXPECT_NEAR(at_roof.x, at_ground.x, texel * 0.01f);
        EXPECT_NEAR(at_roof.y, at_ground.y, texel * 0.01f);
        EXPECT_LT(at_roof.z, at_ground.z) << "the caster must be nearer the sun";
        for (const glm::vec3 p : {at_roof, at_ground}) {
            EXPECT_LT(glm::abs(p.x), 1.0f);
            EXPECT_LT(glm::abs(p.y), 1.0f);
            EXPECT_LT(glm::abs(p.z), 1.0f);
        }
    }
}

}  // namespace
}  // namespace vk
