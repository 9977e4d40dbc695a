// The static merge: every piece of a level is in exactly one look, with all its triangles, inside
// that look's bounds; pieces tiled differently share a look with their tiling baked into the UVs;
// what may change or must draw on its own stays out.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/window/shape_mesh.h"
#include "app/window/static_merge.h"
#include "engine/engine.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/content/content_builders.h"
#include "scenes/content/load_content.h"

namespace vk {
namespace {

// Walks the whole tree under root, keeps the renderers flagged static_geometry, and returns those
// mergeable() accepts. A flagged one it rejects must be a Plane; any other shape fails the test
// here but the walk goes on. The pointers are borrowed from the scene, so the list is valid only
// while its Engine lives.
std::vector<const MeshRenderer*> static_renderers(SceneNode& root) {
    std::vector<MeshRenderer*> all;
    root.get_scripts_in_children<MeshRenderer>(all, true);
    std::vector<const MeshRenderer*> statics;
    for (MeshRenderer* renderer : all) {
        if (!renderer->static_geometry) continue;
        // The ground far below is a two-sided plane: drawn on its own.
        if (!mergeable(*renderer)) {
            EXPECT_EQ(renderer->shape, MeshShape::Plane);
        }
        if (mergeable(*renderer)) statics.push_back(renderer);
    }
    return statics;
}

TEST(StaticMerge, EveryPieceOfALevelIsInOneLookWithAllItsTriangles) {
    static const Content content = load_content(VK_SOURCE_DATA_DIR);
    // Modes count from 1, so slot 0 of levels is not visited.
    for (int mode = 1; mode <= kLevelModes; ++mode)
        for (const auto& [number, level] : content.levels[mode]) {
            // The layer settings are static and outlive each Engine, so they are reset before
            // every level and once more after the loop for the tests that follow.
            PhysicsLayers::reset();
            Engine engine{{.fixed_step = true}};
            SceneNode* root = engine.create_node("level");
            // Off the origin, so a merge that lost the root's offset can show up as centres
            // outside the bounds.
            root->set_position({5, 0, -3});
            build_level_geometry(*root, level);
            const std::vector<const MeshRenderer*> statics = static_renderers(*root);
            ASSERT_GT(statics.size(), 3u) << level.file;

            const std::vector<MergedLook> looks = merge_static_pieces(statics);
            size_t vertices = 0, expected_vertices = 0;
            int pieces = 0;
            for (const MergedLook& look : looks) {
                pieces += look.pieces;
                vertices += look.vertices.size();
            }
            // Merged vertices are a flat list, three per triangle. A built mesh therefore counts
            // its indices, not its positions: a quad with 4 positions and 6 indices adds 6. The
            // other shapes already come as flat lists.
            for (const MeshRenderer* renderer : statics)
                expected_vertices += renderer->shape == MeshShape::Built
                                         ? renderer->built_mesh->indices.size()
                                         : build_shape_mesh(renderer->shape).size();
            // Totals over all looks: a dropped piece lowers both sums, one merged twice raises
            // both.
            EXPECT_EQ(pieces, int(statics.size())) << level.file;
            EXPECT_EQ(vertices, expected_vertices) << level.file;
            EXPECT_LT(looks.size(), statics.size()) << level.file << ": nothing was shared";

            // Each piece's centre lies inside the bounds of the look with its texture and colour.
            for (const MeshRenderer* renderer : statics) {
                // The unit shapes are centred on their node's origin, so the node's position is
                // the centre.
                glm::vec3 centre = renderer->node().position();
                if (renderer->shape == MeshShape::Built)  // a road strip: its first vertex
                    centre = renderer->node().transform_point(renderer->built_mesh->positions[0]);
                bool inside = false;
                for (const MergedLook& look : looks) {
                    const Material& material = *renderer->shared_material();
                    // Tiling is not compared, because it lives in the UVs and does not split
                    // looks.
                    if (look.texture != material.main_texture() || look.color != material.color())
                        continue;
                    // Several looks may match, and one that holds the centre is enough. The slack
                    // of 0.001 absorbs float rounding.
                    inside |= glm::all(glm::greaterThanEqual(centre, look.min - 1e-3f)) &&
                              glm::all(glm::lessThanEqual(centre, look.max + 1e-3f));
                }
                EXPECT_TRUE(inside) << level.file << ": " << renderer->node().name();
            }
        }
    PhysicsLayers::reset();
}

TEST(StaticMerge, TilingGoesIntoTheUvsAndChangeableRenderersStayOut) {
    Engine engine{{.fixed_step = true}};
    // Boxes 10 long placed 20 apart along Z, so no two overlap and a vertex's z tells which piece
    // it came from.
    auto piece = [&](const char* name, glm::vec3 at, glm::vec2 tiling, Color colour) {
        SceneNode* node = engine.create_node(name);
        node->set_position(at);
        MeshRenderer* renderer = add_coloured_mesh(*node, MeshShape::Box, {2, 1, 10}, colour);
        renderer->static_geometry = true;
        renderer->shared_material()->set_main_texture("asphalt");
        renderer->shared_material()->set_main_texture_scale(tiling);
        return renderer;
    };
    const MeshRenderer* short_road = piece("short", {0, 0, 0}, {1, 1}, kWhite);
    const MeshRenderer* long_road = piece("long", {0, 0, 20}, {1, 4}, kWhite);
    MeshRenderer* glass = piece("glass", {0, 0, 40}, {1, 1}, {1, 1, 1, 0.5f});
    MeshRenderer* flashing = piece("flashing", {0, 0, 60}, {1, 1}, kWhite);
    // The result is unused: the call alone must be enough to keep this renderer out.
    flashing->material();  // a script took its own copy: it may change any frame
    MeshRenderer* moving = piece("moving", {0, 0, 80}, {1, 1}, kWhite);
    moving->static_geometry = false;

    // All five go in unfiltered, so the merge itself has to leave out the last three.
    const std::vector<MergedLook> looks =
        merge_static_pieces({short_road, long_road, glass, flashing, moving});
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].pieces, 2);
    float short_v = 0.0f, long_v = 0.0f;
    // The short road spans z -5 to 5 and the long one 15 to 25, so 10 separates them. The
    // conditional picks which maximum to update.
    for (const MeshVertex& vertex : looks[0].vertices)
        (vertex.position.z < 10.0f ? short_v : long_v) =
            std::max(vertex.position.z < 10.0f ? short_v : long_v, vertex.uv.y);
    EXPECT_FLOAT_EQ(short_v, 1.0f);
    EXPECT_FLOAT_EQ(long_v, 4.0f);
    // 20 + 10 / 2 = 25; the glass piece at 40 would have pushed this to 45.
    EXPECT_NEAR(looks[0].max.z, 25.0f, 1e-4f);
    EXPECT_NEAR(looks[0].min.z, -5.0f, 1e-4f);
    EXPECT_FALSE(mergeable(*glass));
    EXPECT_FALSE(mergeable(*flashing));
    EXPECT_FALSE(mergeable(*moving));
}

}  // namespace
}  // namespace vk
