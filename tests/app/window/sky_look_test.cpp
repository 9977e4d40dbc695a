// The sky's colours from the scene's sky material: named colours, a tint, clouds and rotation,
// and the default look for a missing material or values a script got wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/trigonometric.hpp>

#include "app/window/sky_look.h"

namespace vk {
namespace {

TEST(SkyLook, ReadsTheSkyMaterial) {
    RenderSettings settings;
    const SkyLook defaults = sky_look(settings);

    auto sky = std::make_shared<Material>("sky");
    sky->set_color("_TopColor", {0.1f, 0.2f, 0.9f, 1.0f});
    sky->set_color(Material::kColor, {0.5f, 1.0f, 1.0f, 1.0f});
    sky->set_float("_Clouds", 3.0f);      // clamped to overcast
    sky->set_float("_Rotation", 450.0f);  // one turn and a quarter
    settings.sky_material = sky;
    const SkyLook look = sky_look(settings);
    EXPECT_FLOAT_EQ(look.top.r, 0.05f);  // tinted
    EXPECT_FLOAT_EQ(look.top.b, 0.9f);
    EXPECT_FLOAT_EQ(look.horizon.r, defaults.horizon.r * 0.5f);  // missing: the default, tinted
    EXPECT_FLOAT_EQ(look.clouds, 1.0f);
    EXPECT_NEAR(look.rotation_radians, glm::radians(90.0f), 1e-5f);
}

TEST(SkyLook, NumbersThatAreNoNumbersKeepTheDefault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RenderSettings settings;
    const SkyLook defaults = sky_look(settings);
    auto sky = std::make_shared<Material>("sky");
    sky->set_color("_TopColor", {nan, 0.0f, 0.0f, 1.0f});
    sky->set_float("_Rotation", std::numeric_limits<float>::infinity());
    sky->set_float("_Exposure", nan);
    settings.sky_material = sky;
    const SkyLook look = sky_look(settings);
    EXPECT_EQ(look.top, defaults.top);
    EXPECT_EQ(look.rotation_radians, 0.0f);
    EXPECT_EQ(look.bottom, defaults.bottom);
}

}  // namespace
}  // namespace vk
