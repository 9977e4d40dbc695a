/*
 * Turns the scene's sky material into plain numbers for the sky shader. Each value is read with a
 * fallback, checked for being finite and then limited to a range, in that order, since clamping
 * does not remove a NaN.
 */
#include "app/window/sky_look.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

namespace vk {

namespace {

// Alpha is not checked because only the three colour channels are used.
bool finite(glm::vec4 color) {
    return std::isfinite(color.r) && std::isfinite(color.g) && std::isfinite(color.b);
}

glm::vec3 color_or(const Material& material, std::string_view name, glm::vec3 fallback) {
    if (!material.has_color(name)) return fallback;
    const Color color = material.get_color(name);
    return finite(color) ? glm::clamp(glm::vec3(color), 0.0f, 4.0f) : fallback;
}

float float_or(const Material& material, std::string_view name, float fallback) {
    const float value = material.get_float(name, fallback);
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

SkyLook sky_look(const RenderSettings& settings) {
    SkyLook look;
    const Material* material = settings.sky_material.get();
    if (!material) return look;
    look.top = color_or(*material, "_TopColor", look.top);
    look.horizon = color_or(*material, "_HorizonColor", look.horizon);
    look.bottom = color_or(*material, "_BottomColor", look.bottom);
    const glm::vec3 tint = color_or(*material, Material::kColor, glm::vec3(1.0f));
    const float exposure = std::clamp(float_or(*material, "_Exposure", 1.0f), 0.0f, 8.0f);
    // Tint and exposure also apply to colours that fell back to the default. The product is not
    // clamped again, so it can exceed 4.
    look.top *= tint * exposure;
    look.horizon *= tint * exposure;
    look.bottom *= tint * exposure;
    look.clouds = std::clamp(float_or(*material, "_Clouds", look.clouds), 0.0f, 1.0f);
    // Kept within one turn so float precision holds however long the sky has been turning.
    look.rotation_radians = glm::radians(std::fmod(float_or(*material, "_Rotation", 0.0f), 360.0f));
    return look;
}

}  // namespace vk
