// The race's chase view, as its camera gives it to the window: a shake throws the eye and the look
// about without losing the car, and the minimap's marks never show in it; the car keeps a readable
// size on a 1280x720 screen at rest, at speed, at the fastest car's top speed and in the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/window/scene_view.h"
#include "engine/physics/physics_layers.h"
#include "race/chase_rig.h"
#include "scenes/content/load_content.h"
#include "state/car_upgrades.h"
#include "tests/race/chase_camera_view.h"

namespace vk {
namespace {

TEST(ChaseView, AShakeMovesTheEyeAndTurnsTheLookAndTheMinimapMarksAreLeftOut) {
    ChaseRig rig;
    rig.update({0, 1, 0}, {0, 0, 1}, 1.0f / 60.0f);
    const glm::ivec2 frame(1280, 720);
    const SceneView still = chase_camera_view(rig, frame);
    EXPECT_EQ(still.eye, rig.eye());
    EXPECT_EQ(still.culling_mask & layer_bit(layers::Minimap), 0u);
    EXPECT_NE(still.culling_mask & layer_bit(layers::Ground), 0u);

    ShakeOffset shake;
    shake.position = {0.3f, -0.2f, 0.0f};
    shake.euler_degrees = {1.0f, -1.5f, 2.0f};
    const SceneView shaken = chase_camera_view(rig, frame, shake);
    // Right is +X for a view along +Z, up is +Y.
    EXPECT_NEAR(shaken.eye.x - still.eye.x, 0.3f, 0.05f);
    EXPECT_LT(shaken.eye.y, still.eye.y);
    const float turned = glm::degrees(std::acos(glm::dot(shaken.forward, still.forward)));
    EXPECT_GT(turned, 0.5f);
    EXPECT_LT(turned, 3.0f);  // a shake, not a swing away from the car
}

const Content& data_content() {
    static const Content content = load_content(VK_SOURCE_DATA_DIR);
    return content;
}

// The car's box, `body` across, at `at` heading along +Z, in pixels across the picture: the
// widest spread of its corners.
float width_on_screen(const SceneView& view, glm::vec3 at, glm::vec3 body, glm::ivec2 frame) {
    const glm::mat4 clip = view_projection(view);
    float left = 1e9f, right = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 offset((corner & 1 ? 0.5f : -0.5f) * body.x,
                               (corner & 2 ? 0.5f : -0.5f) * body.y,
                               (corner & 4 ? 0.5f : -0.5f) * body.z);
        const glm::vec4 p = clip * glm::vec4(at + offset, 1.0f);
        if (p.w <= 0.0f) return 0.0f;  // behind the eye: not seen
        const float x = (p.x / p.w * 0.5f + 0.5f) * frame.x;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    return right - left;
}

struct SizeCase {
    const char* name;
    float kmh;    // along +Z
    float climb;  // m/s up off a ramp's lip, then falling: 0 stays on the ground
};

TEST(ChaseView, TheCarKeepsAReadableSizeAtEverySpeedAndInTheAir) {
    // The slimmest car in the data, and the fastest one fully upgraded.
    glm::vec3 body(1e9f);
    float top_kmh = 0.0f;
    for (const auto& [number, car] : data_content().cars) {
        if (car.handling.body_size.x < body.x) body = car.handling.body_size;
        const UpgradeLevels full{kTopUpgradeLevel, kTopUpgradeLevel, kTopUpgradeLevel,
                                 kTopUpgradeLevel};
        top_kmh = std::max(top_kmh, upgraded_handling(car.handling, full).top_speed_kmh);
    }
    ASSERT_GT(top_kmh, 100.0f);
    constexpr float kFrame = 1.0f / 60.0f, kGravity = 9.81f, kLeast = 110.0f;
    const glm::ivec2 frame(1280, 720);
    const SizeCase cases[] = {
        {"at rest", 0.0f, 0.0f},
        {"100 km/h", 100.0f, 0.0f},
        {"top speed", top_kmh, 0.0f},
        {"jump at 100 km/h", 100.0f, 14.0f},
        {"jump at top speed", top_kmh, 14.0f},
    };
    float rest_fov = 0.0f;
    for (const SizeCase& c : cases) {
        ChaseRig rig;
        const float speed = c.kmh / 3.6f;
        glm::vec3 car(0.0f, 0.8f, 0.0f);
        // Four seconds on the flat: the look has settled to the speed.
        for (int i = 0; i < 240; ++i) {
            car.z += speed * kFrame;
            rig.update(car, {0, 0, 1}, kFrame);
        }
        float least = width_on_screen(chase_camera_view(rig, frame), car, body, frame);
        // Off the lip and back down to the ground, every frame of the flight measured.
        float rise = c.climb;
        for (int i = 0; c.climb > 0.0f && i < 600 && (i == 0 || car.y > 0.8f); ++i) {
            car.z += speed * kFrame;
            car.y += rise * kFrame;
            rise -= kGravity * kFrame;
            rig.update(car, {0, 0, 1}, kFrame);
            least =
                std::min(least, width_on_screen(chase_camera_view(rig, frame), car, body, frame));
        }
        std::printf("  %-18s %.0f km/h: the car at least %.0f px wide, field of view %.1f\n",
                    c.name, c.kmh, least, rig.field_of_view());
        EXPECT_GE(least, kLeast) << c.name;
        if (c.kmh == 0.0f) rest_fov = rig.field_of_view();
        // Pace shows in a wider view, not a smaller car.
        if (c.kmh >= top_kmh && c.climb == 0.0f) {
            EXPECT_GT(rig.field_of_view(), rest_fov + 5.0f);
        }
    }
}

TEST(ChaseView, TheViewLooksFurtherAheadAtSpeed) {
    const auto ahead_of_car = [](float kmh) {
        ChaseRig rig;
        glm::vec3 car(0.0f, 0.8f, 0.0f);
        for (int i = 0; i < 240; ++i) {
            car.z += kmh / 3.6f / 60.0f;
            rig.update(car, {0, 0, 1}, 1.0f / 60.0f);
        }
        const SceneView view = chase_camera_view(rig, {1280, 720});
        // Where the view's axis meets the road: further ahead means more of the road to come.
        const float down = -view.forward.y;
        return view.eye.z + view.forward.z * ((view.eye.y - 0.8f) / down) - car.z;
    };
    EXPECT_GT(ahead_of_car(200.0f), ahead_of_car(0.0f) + 6.0f);
}

}  // namespace
}  // namespace vk
