// Materials: named parameters with their fallbacks, private copies that leave the shared material
// alone, and the version the renderer watches.
#include <functional>

#include <gtest/gtest.h>

#include "engine/render/material.h"

namespace vk {
namespace {

// Treats a material as a set of named values and checks how they are read, copied and watched for
// change. Reading a missing name gives a fallback and does not create the entry, while setters
// create it. An instance takes the values as they are at that moment and then goes its own way.
// Each setter tried here must raise the version, so a reader can compare numbers to notice a
// change.
TEST(RenderMaterial, NamedParametersReadBackAndFallBack) {
    Material ghost("car_paint", "Character/Ghost Shader");
    EXPECT_EQ(ghost.get_float("_Brightness"), 0.0f);
    EXPECT_EQ(ghost.get_float("_Brightness", 2.0f), 2.0f);
    EXPECT_FALSE(ghost.has_float("_Brightness"));
    EXPECT_EQ(ghost.get_texture("_Detail"), "");
    EXPECT_EQ(ghost.texture_scale("_Detail"), glm::vec2(1.0f));

    ghost.set_float("_Brightness", 1.5f);
    ghost.set_color("_EmissionColor", Color(1, 0, 0, 1));
    ghost.set_texture_offset("_Detail", {0.25f, 0.0f});  // a slot made by its offset alone
    EXPECT_EQ(ghost.get_float("_Brightness"), 1.5f);
    EXPECT_EQ(ghost.get_color("_EmissionColor"), Color(1, 0, 0, 1));
    // This answers for the slot, not for a texture name: setting the offset made the slot, while
    // get_texture still returns an empty string.
    EXPECT_TRUE(ghost.has_texture("_Detail"));
    EXPECT_EQ(ghost.get_texture("_Detail"), "");
    EXPECT_EQ(ghost.texture_offset("_Detail"), glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(ghost.shader(), "Character/Ghost Shader");

    // The common parameters are the named ones, so scene data may use either.
    ghost.set_main_texture("road_stripes");
    // Offset and colour are written by name and read back through the shorthand calls, which agree
    // only if both reach the same entry.
    ghost.set_texture_offset("_MainTex", {0.5f, 0.0f});
    ghost.set_color("_Color", Color(0, 1, 0, 1));
    EXPECT_EQ(ghost.main_texture(), "road_stripes");
    EXPECT_EQ(ghost.main_texture_offset(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(ghost.color(), Color(0, 1, 0, 1));
    EXPECT_EQ(Material().color(), kWhite);
}

TEST(RenderMaterial, InstanceIsAPrivateCopy) {
    Material paint("car_paint");
    paint.set_float("_Brightness", 0.0f);
    paint.set_main_texture("paint_red");

    std::shared_ptr<Material> copy = paint.instance();
    EXPECT_EQ(copy->name(), "car_paint (Instance)");
    EXPECT_EQ(copy->main_texture(), "paint_red");
    EXPECT_EQ(copy->get_float("_Brightness"), 0.0f);

    copy->set_float("_Brightness", 1.5f);
    copy->set_main_texture("paint_blue");
    EXPECT_EQ(paint.get_float("_Brightness"), 0.0f);
    EXPECT_EQ(paint.main_texture(), "paint_red");

    // Separation has to hold in this direction too: a later change to the source leaves the copy
    // at 1.5.
    paint.set_float("_Brightness", 0.7f);
    EXPECT_EQ(copy->get_float("_Brightness"), 1.5f);
}

TEST(RenderMaterial, EveryChangeBumpsTheVersion) {
    const std::pair<const char*, std::function<void(Material&)>> changes[] = {
        {"name", [](Material& m) { m.set_name("other"); }},
        {"shader", [](Material& m) { m.set_shader("Unlit"); }},
        {"float", [](Material& m) { m.set_float("_Rotation", 12.0f); }},
        {"colour", [](Material& m) { m.set_color(Color(0.1f, 0.2f, 0.3f, 1.0f)); }},
        {"texture", [](Material& m) { m.set_main_texture("sky_day"); }},
        {"offset",
         [](Material& m) {
             m.set_main_texture_offset({0.1f, 0.0f});
         }},
        {"scale",
         [](Material& m) {
             // No _Detail slot exists yet, so this covers a change that also has to create its
             // slot.
             m.set_texture_scale("_Detail", {2.0f, 2.0f});
         }},
    };
    for (const auto& [what, change] : changes) {
        // A fresh material for each change, so the bump seen belongs to that setter alone.
        Material material("m");
        const uint64_t before = material.version();
        change(material);
        // Only growth is required, not a step of exactly one, so a setter may bump more than once.
        EXPECT_GT(material.version(), before) << what;
    }
}

}  // namespace
}  // namespace vk
