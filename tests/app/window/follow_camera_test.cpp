// The camera a scene without one gets: behind and above the car, swinging round after it, steady
// while the car tumbles, and unshaken by numbers that are no numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "app/window/follow_camera.h"

namespace vk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Where the camera sits relative to the car, flat, as a unit direction.
glm::vec3 flat_offset(const FollowCamera& camera, glm::vec3 car) {
    glm::vec3 offset = camera.eye() - car;
    offset.y = 0.0f;
    return glm::normalize(offset);
}

TEST(FollowCamera, StartsBehindAndAboveLookingAtTheCar) {
    FollowCamera camera;
    const glm::vec3 car(5.0f, 1.0f, 20.0f);
    camera.update(car, {0.0f, 0.0f, 1.0f}, kFrame);
    EXPECT_NEAR(camera.eye().z, car.z - FollowCamera::kDistance, 1e-4f);
    EXPECT_NEAR(camera.eye().x, car.x, 1e-4f);
    EXPECT_GT(camera.eye().y, car.y + 2.0f);
    EXPECT_GT(camera.target().z, car.z);  // looks a little ahead of the car
}

TEST(FollowCamera, SwingsBehindATurnOverTimeAndKeepsItsHeadingInAFlip) {
    FollowCamera camera;
    glm::vec3 car(0.0f);
    camera.update(car, {0, 0, 1}, kFrame);
    // The car turns to drive along +X: one frame later the camera has barely moved round...
    camera.update(car, {1, 0, 0}, kFrame);
    EXPECT_LT(glm::dot(flat_offset(camera, car), glm::vec3(-1, 0, 0)), 0.5f);
    // ...two seconds later it is behind the car again.
    for (int i = 0; i < 120; ++i)
        camera.update(car, {1, 0, 0}, kFrame);
    EXPECT_GT(glm::dot(flat_offset(camera, car), glm::vec3(-1, 0, 0)), 0.95f);

    // Nose straight up mid-flip: no heading to follow, so the view stays behind the car.
    const glm::vec3 before = flat_offset(camera, car);
    for (int i = 0; i < 30; ++i)
        camera.update(car, {0, 1, 0}, kFrame);
    EXPECT_GT(glm::dot(flat_offset(camera, car), before), 0.999f);
}

TEST(FollowCamera, ACarPutFarAwaySnapsTheViewAndBadNumbersAreIgnored) {
    FollowCamera camera;
    camera.update({0, 0, 0}, {0, 0, 1}, kFrame);
    const glm::vec3 revived(0.0f, 0.0f, 300.0f);  // a revive at a checkpoint far on
    camera.update(revived, {0, 0, 1}, kFrame);
    EXPECT_NEAR(camera.eye().z, revived.z - FollowCamera::kDistance, 1e-3f);

    const glm::vec3 eye = camera.eye();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    camera.update({nan, 0, 0}, {0, 0, 1}, kFrame);
    camera.update(revived, {nan, nan, nan}, kFrame);
    camera.update(revived, {0, 0, 1}, nan);
    camera.update(revived, {0, 0, 1}, -1.0f);
    for (float value : {camera.eye().x, camera.eye().y, camera.eye().z, camera.target().x})
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_LT(glm::length(camera.eye() - eye), 1e-3f);
}

}  // namespace
}  // namespace vk
