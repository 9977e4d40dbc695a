// The chase view the window draws a race with: a shake throws the eye and the look about without
// losing the car, and the minimap's marks never show in it.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/window/scene_view.h"
#include "engine/physics/physics_layers.h"
#include "race/chase_rig.h"

namespace vk {
namespace {

TEST(ChaseView, AShakeMovesTheEyeAndTurnsTheLookAndTheMinimapMarksAreLeftOut) {
    ChaseRig rig;
    rig.update({0, 1, 0}, {0, 0, 1}, 1.0f / 60.0f);
    const glm::ivec2 frame(1280, 720);
    const SceneView still = follow_camera_view(rig, frame);
    EXPECT_EQ(still.eye, rig.eye());
    EXPECT_EQ(still.culling_mask & layer_bit(layers::Minimap), 0u);
    EXPECT_NE(still.culling_mask & layer_bit(layers::Ground), 0u);

    ShakeOffset shake;
    shake.position = {0.3f, -0.2f, 0.0f};
    shake.euler_degrees = {1.0f, -1.5f, 2.0f};
    const SceneView shaken = follow_camera_view(rig, frame, shake);
    // Right is +X for a view along +Z, up is +Y.
    EXPECT_NEAR(shaken.eye.x - still.eye.x, 0.3f, 0.05f);
    EXPECT_LT(shaken.eye.y, still.eye.y);
    const float turned = glm::degrees(std::acos(glm::dot(shaken.forward, still.forward)));
    EXPECT_GT(turned, 0.5f);
    EXPECT_LT(turned, 3.0f);  // a shake, not a swing away from the car
}

}  // namespace
}  // namespace vk
