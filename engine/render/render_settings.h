// RenderSettings: the look of the whole scene — fog, the sky material and the ambient light.
//
// Each scene has its own set; RenderSettings::current() is the active scene's. Environments write it
// before their first frame; cameras may change it around their own drawing (the minimap turns fog
// off just for itself). A new scene starts from the defaults below.
#pragma once

#include <memory>

#include "engine/render/color.h"
#include "engine/render/material.h"

namespace vk {

enum class FogMode {
    Linear,              // clear before fog_start, fully fogged at fog_end
    Exponential,         // exp(-density * distance)
    ExponentialSquared,  // exp(-(density * distance)^2)
};

const char* fog_mode_name(FogMode mode);

struct RenderSettings {
    bool fog = false;
    FogMode fog_mode = FogMode::ExponentialSquared;
    float fog_start = 0.0f;     // linear fog: distance where it begins (may be negative)
    float fog_end = 300.0f;     // linear fog: distance where it hides everything
    float fog_density = 0.01f;  // exponential fogs
    Color fog_color{0.5f, 0.5f, 0.5f, 1.0f};

    std::shared_ptr<Material> sky_material;  // none: the camera's clear colour shows instead
    Color ambient_light{0.2f, 0.2f, 0.2f, 1.0f};
    float ambient_intensity = 1.0f;

    // How much of a surface at this distance from the camera still shows: 1 clear, 0 all fog.
    // Always 1 with fog off. The renderer computes the same per fragment.
    float fog_visibility(float distance) const;

    static RenderSettings& current();
    static void reset();  // the active scene's set back to the defaults above
};

}  // namespace vk
