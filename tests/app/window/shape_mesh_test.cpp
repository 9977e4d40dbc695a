// The shapes' triangles: closed shapes face outwards (or back-face culling would show their
// insides), stay inside the unit box the renderer scales, and the ramp rises the way cars drive.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/window/shape_mesh.h"

namespace vk {
namespace {

TEST(ShapeMesh, EveryShapeIsUnitSizedWoundOutwardsWithUnitNormals) {
    struct Case {
        MeshShape shape;
        glm::vec3 inside;  // a point inside the solid; Plane: below it
    };
    const Case cases[] = {
        {MeshShape::Box, glm::vec3(0.0f)},       {MeshShape::Wedge, {0.0f, -0.3f, 0.3f}},
        {MeshShape::Cylinder, glm::vec3(0.0f)},  {MeshShape::Sphere, glm::vec3(0.0f)},
        {MeshShape::Plane, {0.0f, -1.0f, 0.0f}}, {MeshShape::Named, glm::vec3(0.0f)},
    };
    for (const Case& c : cases) {
        const std::vector<MeshVertex> mesh = build_shape_mesh(c.shape);
        const char* name = mesh_shape_name(c.shape);
        ASSERT_FALSE(mesh.empty()) << name;
        ASSERT_EQ(mesh.size() % 3, 0u) << name;
        glm::vec3 low(1e9f), high(-1e9f);
        for (size_t i = 0; i < mesh.size(); i += 3) {
            const glm::vec3 a = mesh[i].position, b = mesh[i + 1].position,
                            c3 = mesh[i + 2].position;
            const glm::vec3 winding = glm::cross(b - a, c3 - a);
            if (glm::length(winding) < 1e-7f) continue;  // a sphere's pole sliver
            const glm::vec3 centre = (a + b + c3) / 3.0f;
            EXPECT_GT(glm::dot(winding, centre - c.inside), 0.0f)
                << name << ": triangle " << i / 3 << " is wound inwards";
            for (size_t k = i; k < i + 3; ++k) {
                EXPECT_NEAR(glm::length(mesh[k].normal), 1.0f, 1e-4f) << name;
                EXPECT_GT(glm::dot(mesh[k].normal, mesh[k].position - c.inside), -1e-4f)
                    << name << ": a normal points inwards";
                low = glm::min(low, mesh[k].position);
                high = glm::max(high, mesh[k].position);
            }
        }
        EXPECT_NEAR(high.x - low.x, 1.0f, 1e-4f) << name;
        EXPECT_NEAR(high.z - low.z, 1.0f, 1e-4f) << name;
        EXPECT_NEAR(high.y - low.y, c.shape == MeshShape::Plane ? 0.0f : 1.0f, 1e-4f) << name;
        EXPECT_NEAR(glm::length(low + high), 0.0f, 1e-4f) << name << " is not centred";
    }
}

TEST(ShapeMesh, TheWedgeRisesTowardsPlusZ) {
    // Top surface height at the -Z end and at the +Z end.
    float top_at_back = -1.0f, top_at_front = -1.0f;
    for (const MeshVertex& vertex : build_shape_mesh(MeshShape::Wedge)) {
        if (vertex.position.z < -0.49f) top_at_back = std::max(top_at_back, vertex.position.y);
        if (vertex.position.z > 0.49f) top_at_front = std::max(top_at_front, vertex.position.y);
    }
    EXPECT_FLOAT_EQ(top_at_back, -0.5f);  // height 0 at the -Z end
    EXPECT_FLOAT_EQ(top_at_front, 0.5f);  // full height at +Z
}

}  // namespace
}  // namespace vk
