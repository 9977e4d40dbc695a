// Render settings: one current set that scripts share and reset, and the fog the renderer draws.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/render_settings.h"

namespace vk {
namespace {

// Checks a settings set shared through static calls, and the formula that turns distance into fog
// visibility. The fixture resets the shared set before and after each test, so values written by
// one test don't reach the next. The first test writes through one reference and reads back
// through new calls to current(). The second fills a local RenderSettings per row, so it leaves
// the shared set alone.
class RenderSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { RenderSettings::reset(); }
    void TearDown() override { RenderSettings::reset(); }
};

TEST_F(RenderSettingsTest, ScriptsShareTheCurrentSetUntilReset) {
    auto sky = std::make_shared<Material>("sky_desert", "Skybox/Cubemap");
    RenderSettings& settings = RenderSettings::current();
    settings.fog = true;
    settings.fog_mode = FogMode::Linear;
    settings.fog_start = -7.0f;
    settings.fog_end = 129.0f;
    settings.fog_color = color_from_rgba8(150, 186, 205);
    settings.sky_material = sky;

    // Another script turning the sky changes the material the renderer draws.
    RenderSettings::current().sky_material->set_float("_Rotation", 45.0f);
    EXPECT_EQ(sky->get_float("_Rotation"), 45.0f);
    EXPECT_NEAR(RenderSettings::current().fog_color.g, 186.0f / 255.0f, 1e-6f);

    // Linear fog and a material were set above, so the checks below can't pass on leftover values.
    // The local sky pointer still owns the material after the set lets go of it.
    RenderSettings::reset();
    const RenderSettings& fresh = RenderSettings::current();
    EXPECT_FALSE(fresh.fog);
    EXPECT_EQ(fresh.fog_mode, FogMode::ExponentialSquared);
    EXPECT_EQ(fresh.sky_material, nullptr);
    EXPECT_EQ(fresh.ambient_intensity, 1.0f);
}

struct FogCase {
    const char* name;
    bool fog;
    FogMode mode;
    float start, end, density;
    float distance;
    float visibility;
};

TEST_F(RenderSettingsTest, FogVisibilityByMode) {
    const float e = std::exp(1.0f);
    // Linear visibility is (end - distance) / (end - start), held within 0 to 1: for -7 to 129 the
    // span is 136, so distance 61 gives 68 / 136 = 0.5. The exponential modes use density *
    // distance: 0.01 * 200 = 2 gives e^-2, or e^-4 when squared. An end at or before the start
    // must not divide by zero or flip the result.
    const FogCase cases[] = {
        {"off", false, FogMode::Linear, -7, 129, 0.01f, 500, 1.0f},
        {"linear_before_start", true, FogMode::Linear, 10, 110, 0, 5, 1.0f},
        {"linear_near_camera", true, FogMode::Linear, -7, 129, 0, 0, 129.0f / 136.0f},
        {"linear_half_way", true, FogMode::Linear, -7, 129, 0, 61, 0.5f},
        {"linear_at_end", true, FogMode::Linear, -7, 129, 0, 129, 0.0f},
        {"linear_beyond_end", true, FogMode::Linear, -7, 129, 0, 1000, 0.0f},
        {"linear_reversed_range_is_a_wall", true, FogMode::Linear, 50, 50, 0, 49, 1.0f},
        {"linear_reversed_range_beyond", true, FogMode::Linear, 80, 20, 0, 80, 0.0f},
        {"exponential", true, FogMode::Exponential, 0, 0, 0.01f, 100, 1.0f / e},
        {"exponential_squared", true, FogMode::ExponentialSquared, 0, 0, 0.01f, 200,
         std::exp(-4.0f)},
        {"exponential_at_the_same_distance", true, FogMode::Exponential, 0, 0, 0.01f, 200,
         std::exp(-2.0f)},
        {"negative_distance_counts_as_zero", true, FogMode::Exponential, 0, 0, 0.01f, -100, 1.0f},
        {"not_a_number_density_shows_clear", true, FogMode::Exponential, 0, 0, NAN, 10, 1.0f},
    };
    for (const FogCase& c : cases) {
        RenderSettings settings;
        settings.fog = c.fog;
        settings.fog_mode = c.mode;
        settings.fog_start = c.start;
        settings.fog_end = c.end;
        settings.fog_density = c.density;
        EXPECT_NEAR(settings.fog_visibility(c.distance), c.visibility, 1e-5f) << c.name;
    }
}

}  // namespace
}  // namespace vk
