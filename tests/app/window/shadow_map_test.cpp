// The sun's view for the shadow map: everything along one sun ray shares a texel and lies deeper
// the further the light has travelled, so a caster shades what is downsun of it and nothing else.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include "app/window/shadow_map.h"
#include "engine/render/view_space.h"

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

// A chase view: 6 m up, looking ahead and a little down.
glm::mat4 chase_inverse(glm::vec3 eye, glm::vec3 forward) {
    const glm::mat4 view = look_along(eye, forward);
    const glm::mat4 projection =
        perspective_to_clip(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    return glm::inverse(projection * view);
}

bool on_map(const glm::mat4& light, glm::vec3 world) {
    const glm::vec3 p = light_space(light, world);
    return std::abs(p.x) < 1.0f && std::abs(p.y) < 1.0f;
}

// The map follows what the camera sees: the car ahead and the road round it are on it wherever
// the camera looks, the far end of the level is not, and a view down at a small patch gets a
// smaller square with finer texels.
TEST(ShadowMap, TheFittedMapCoversTheNearPartOfTheView) {
    const glm::vec3 sun = glm::normalize(glm::vec3(0.45f, -0.75f, 0.5f));
    const glm::vec3 eye(20.0f, 6.0f, 100.0f);
    for (const glm::vec3 ahead :
         {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(-0.7f, 0, -0.7f)}) {
        const glm::vec3 forward = glm::normalize(ahead + glm::vec3(0, -0.25f, 0));
        const glm::mat4 light = ShadowMap::fitted_light_matrix(sun, chase_inverse(eye, forward),
                                                               eye, ShadowMap::kShadowDistance);
        const glm::vec3 car = eye + ahead * 9.0f - glm::vec3(0, 5.5f, 0);
        EXPECT_TRUE(on_map(light, car));
        EXPECT_TRUE(on_map(light, car + ahead * 25.0f));
        EXPECT_TRUE(on_map(light, eye - glm::vec3(0, 6.0f, 0))) << "the ground under the camera";
        EXPECT_FALSE(on_map(light, eye + ahead * 250.0f));
        EXPECT_FALSE(on_map(light, eye - ahead * 120.0f)) << "behind the camera";
    }
    const glm::mat4 down =
        ShadowMap::fitted_light_matrix(sun, chase_inverse(eye, glm::vec3(0, -1, 0.01f)), eye, 8.0f);
    const float scale = glm::length(glm::vec3(down[0][0], down[1][0], down[2][0]));
    EXPECT_NEAR(2.0f / scale, ShadowMap::kMinCoverage, 0.01f);
}

TEST(ShadowMap, ItemsFarOffTheMapAreNotDrawnIntoIt) {
    const glm::vec3 sun = glm::normalize(glm::vec3(0.45f, -0.75f, 0.5f));
    const glm::mat4 light = ShadowMap::light_matrix(sun, glm::vec3(0.0f));
    auto box = [](glm::vec3 at, glm::vec3 size) {
        return glm::scale(glm::translate(glm::mat4(1.0f), at), size);
    };
    EXPECT_TRUE(ShadowMap::may_shade(light, box({0, 0, 0}, {2, 1, 4})));
    EXPECT_FALSE(ShadowMap::may_shade(light, box({300, 0, 0}, {2, 1, 4})));
    // A long road whose middle is off the map still reaches onto it.
    EXPECT_TRUE(ShadowMap::may_shade(light, box({0, 0, 150}, {14, 1, 280})));
}

}  // namespace
}  // namespace vk
