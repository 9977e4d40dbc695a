// Mesh renderers: the private material copy that keeps a hit flash on one car, and visibility that
// follows the script's switch and its node's activity.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"

namespace vk {
namespace {

// Checks how a renderer hands out materials and when it counts as visible. Setting a shared
// material stores the same object for every renderer given it; asking for material() swaps in a
// private copy that the renderer keeps, so edits stay on one car. Slots are filled by index and
// may have gaps. Visibility combines the script's own switch with the activity of its node and
// that node's parent.
TEST(RenderMeshRenderer, OwnMaterialLeavesTheSharedOneAlone) {
    Engine engine({.fixed_step = true});
    auto paint = std::make_shared<Material>("car_paint");
    auto* hit_car = engine.create_node("enemy_1")->add_script<MeshRenderer>();
    auto* other_car = engine.create_node("enemy_2")->add_script<MeshRenderer>();
    hit_car->set_shared_material(paint);
    other_car->set_shared_material(paint);

    // The first call makes the copy. Later calls must return the same pointer, or edits made
    // through it would be lost.
    Material* flash = hit_car->material();
    ASSERT_NE(flash, nullptr);
    flash->set_shader("Character/Ghost Shader");
    flash->set_float("_Brightness", 1.5f);
    EXPECT_EQ(hit_car->material(), flash);  // one copy, kept
    EXPECT_TRUE(hit_car->owns_material(0));

    EXPECT_EQ(paint->shader(), std::string(Material::kDefaultShader));
    EXPECT_FALSE(paint->has_float("_Brightness"));
    EXPECT_EQ(other_car->shared_material(), paint);
    EXPECT_FALSE(other_car->owns_material(0));

    // Giving the renderer a material again shares it again.
    hit_car->set_shared_material(paint);
    // The private copy is no longer in use, so flash is not touched from here on.
    EXPECT_FALSE(hit_car->owns_material(0));
    // Reads 0 through the fallback, since the shared paint never had a _Brightness of its own.
    EXPECT_EQ(hit_car->shared_material()->get_float("_Brightness"), 0.0f);
}

TEST(RenderMeshRenderer, SlotsGrowAndEmptySlotsGiveNothing) {
    Engine engine({.fixed_step = true});
    auto* marker = engine.create_node("checkpoint")->add_script<MeshRenderer>();
    EXPECT_EQ(marker->material(), nullptr);
    EXPECT_EQ(marker->shared_material(), nullptr);
    EXPECT_EQ(marker->shared_material(7), nullptr);

    auto checked = std::make_shared<Material>("checked");
    // Filling slot 2 first grows the list to three and leaves slots 0 and 1 empty.
    marker->set_shared_material(2, checked);
    EXPECT_EQ(marker->material_count(), 3u);
    EXPECT_EQ(marker->material(0), nullptr);
    EXPECT_EQ(marker->material(5), nullptr);
    // Empty slots stay in the result as null, so an index here still matches its slot; the filled
    // one gives a private copy.
    const std::vector<Material*> own = marker->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0], nullptr);
    ASSERT_NE(own[2], nullptr);
    EXPECT_NE(own[2], checked.get());
    EXPECT_EQ(own[2]->name(), "checked (Instance)");
}

// The first three flags are inputs and visible is the expected result, true only when all three
// are. Each failing row turns off exactly one of them.
struct VisibilityCase {
    const char* name;
    bool parent_active;
    bool node_active;
    bool enabled;
    bool visible;
};

TEST(RenderMeshRenderer, VisibleOnlyWhenEnabledAndActiveInHierarchy) {
    const VisibilityCase cases[] = {
        {"all_on", true, true, true, true},
        {"disabled", true, true, false, false},
        {"node_off", true, false, true, false},
        {"parent_off", false, true, true, false},
    };
    for (const VisibilityCase& c : cases) {
        Engine engine({.fixed_step = true});
        SceneNode* parent = engine.create_node("level");
        SceneNode* node = parent->create_child("ramp");
        auto* ramp = node->add_script<MeshRenderer>();
        ramp->shape = MeshShape::Wedge;
        // One frame runs first, so the switches act on a renderer that is already in a running
        // scene.
        engine.run_frame();
        parent->set_active(c.parent_active);
        node->set_active(c.node_active);
        ramp->set_enabled(c.enabled);
        // Read without another frame in between: the answer must follow the switches at once.
        EXPECT_EQ(ramp->visible(), c.visible) << c.name;

        // Switching everything back on shows it again.
        parent->set_active(true);
        node->set_active(true);
        ramp->set_enabled(true);
        EXPECT_TRUE(ramp->visible()) << c.name;
    }
}

}  // namespace
}  // namespace vk
