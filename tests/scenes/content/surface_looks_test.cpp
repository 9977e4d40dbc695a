// Level surfaces: each piece reads at a glance — roads asphalt, ramps chevrons, walls rails, yards
// the environment's ground — tiled by size in metres; zones are never drawn, in any level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/mesh_renderer.h"
#include "menus/scene_decorations.h"
#include "scenes/content/content_builders.h"
#include "scenes/content/load_content.h"
#include "scenes/content/surface_looks.h"

namespace vk {
namespace {

PieceData piece(std::string tag, MeshShape shape, glm::vec3 size) {
    PieceData data;
    data.name = "piece";
    data.tag = std::move(tag);
    data.shape = shape;
    data.size = size;
    data.colour = {0.36f, 0.38f, 0.40f, 1.0f};
    data.trigger = is_zone_tag(data.tag);
    return data;
}

TEST(SurfaceLooks, EachPieceGetsTheLookOfWhatItIs) {
    struct Case {
        PieceData piece;
        int env;
        std::string texture;
        glm::vec2 tiling;
    };
    const Case cases[] = {
        // A 280 m road repeats its 12 m dash, the lines across it stay at its edges.
        {piece("Ground", MeshShape::Box, {14, 1, 280}), 1, "asphalt", {1, 23}},
        {piece("Ground", MeshShape::Box, {14, 1, 14}), 1, "asphalt", {1, 1}},
        {piece("Ground", MeshShape::Box, {30, 1, 100}), 3, "ground_3", {3, 10}},
        {piece("Ground", MeshShape::Box, {30, 1, 100}), 9, "ground_4", {3, 10}},
        // 16 m long and 3.5 high: a 16.4 m slope of 4 m chevrons.
        {piece("Ground", MeshShape::Wedge, {10, 3.5f, 16}), 1, "ramp_chevrons", {1, 4}},
        {piece("Wall", MeshShape::Box, {1, 1.2f, 100}), 2, "rail", {25, 1}},
        {piece("", MeshShape::Box, {10, 6, 14}), 1, "", {1, 1}},
    };
    for (const Case& c : cases) {
        const SurfaceLook look = surface_look(surface_of(c.piece), c.piece, c.env);
        EXPECT_EQ(look.texture, c.texture) << c.piece.tag << " " << c.piece.size.x;
        EXPECT_EQ(look.tiling, c.tiling) << c.texture << " " << c.piece.size.z;
    }
    // The road's dark grey brightens to a light tint, so the white lines stay white.
    const SurfaceLook road =
        surface_look(Surface::Road, piece("Ground", MeshShape::Box, {14, 1, 100}), 1);
    EXPECT_FLOAT_EQ(road.tint.b, 1.0f);
    EXPECT_GT(road.tint.r, 0.85f);
}

const Content& data_content() {
    static const Content content = load_content(VK_SOURCE_DATA_DIR);
    return content;
}

// Every trigger in every level: nothing drawn on it. Kerbs and the booster's pad are looks on
// child nodes of their own, without colliders.
TEST(SurfaceLooks, NoLevelDrawsAZoneVolume) {
    const Content& content = data_content();
    int levels = 0, kerbs = 0, pads = 0, grounds = 0;
    for (int mode = 1; mode <= kLevelModes; ++mode)
        for (const auto& [number, level] : content.levels[mode]) {
            PhysicsLayers::reset();
            Engine engine{{.fixed_step = true}};
            SceneNode* root = engine.create_node("level");
            build_level_geometry(*root, level);
            ++levels;
            std::vector<Collider*> colliders;
            root->get_scripts_in_children<Collider>(colliders, true);
            for (Collider* collider : colliders)
                if (collider->is_trigger) {
                    EXPECT_EQ(collider->node().get_script<MeshRenderer>(), nullptr)
                        << level.file << ": " << collider->node().name() << " is drawn";
                }
            std::vector<MeshRenderer*> renderers;
            root->get_scripts_in_children<MeshRenderer>(renderers, true);
            for (MeshRenderer* renderer : renderers) {
                const std::string& name = renderer->node().name();
                kerbs += name == "kerb";
                if (name == "pad") {
                    ++pads;
                    EXPECT_EQ(renderer->shared_material()->main_texture(), "booster_arrows");
                    EXPECT_NE(renderer->node().get_script<UVScroller_C>(), nullptr)
                        << "the arrows scroll";
                    EXPECT_FALSE(renderer->static_geometry);
                }
                if (name == "ground_below") {
                    ++grounds;
                    EXPECT_EQ(renderer->shared_material()->main_texture(),
                              "ground_" + std::to_string(level.env_num))
                        << level.file;
                }
                if (name == "kerb" || name == "pad" || name == "ground_below") {
                    EXPECT_EQ(renderer->node().get_script<Collider>(), nullptr);
                }
            }
        }
    PhysicsLayers::reset();
    EXPECT_GE(levels, 9);
    EXPECT_GT(kerbs, 0) << "the high roads' edge zones show as kerbs";
    EXPECT_GT(pads, 0);
    EXPECT_GE(grounds, levels) << "every level has its environment's ground under its lose zone";
}

}  // namespace
}  // namespace vk
