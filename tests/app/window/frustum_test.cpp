// Frustum culling: what is in front of the eye is kept (also when it only pokes in at an edge),
// what is behind, beyond the far plane or off to a side is dropped.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/window/frustum.h"

namespace vk {
namespace {

TEST(Frustum, KeepsWhatTheViewSeesAndDropsTheRest) {
    // Looking down -Z from the origin, 60 degrees tall, square, 0.1 to 100 m.
    const glm::mat4 view_projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    const Frustum frustum(view_projection);
    struct Case {
        glm::vec3 centre;
        float radius;
        bool seen;
    } cases[] = {
        {{0, 0, -10}, 1, true},     // straight ahead
        {{0, 0, 10}, 1, false},     // behind
        {{0, 0, -150}, 10, false},  // past the far plane
        {{0, 0, -105}, 10, true},   // reaching back over it
        {{30, 0, -10}, 1, false},   // far off to the right
        {{7, 0, -10}, 2, true},     // poking in at the right edge
        {{0, -40, -10}, 5, false},  // below
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.sees_sphere(c.centre, c.radius), c.seen)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
}

TEST(Frustum, SphereFollowsTheModelAndGrowsWithItsLongestAxis) {
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), {5, 0, 0}), {1, 4, 2});
    const Sphere sphere = transformed_sphere(model, {0, 1, 0}, 0.5f);
    EXPECT_EQ(sphere.centre, glm::vec3(5, 4, 0));
    EXPECT_FLOAT_EQ(sphere.radius, 2.0f);
}

}  // namespace
}  // namespace vk
