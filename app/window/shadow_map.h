// ShadowMap: the sun's depth picture of the scene around the camera, which the lit shader tests
// against. It covers a square of kCoverage metres around a focus point ahead of the camera, and the
// square moves in whole texels so that shadow edges do not crawl as the car drives.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "app/window/gl.h"

namespace vk {

class ShadowMap {
public:
    static constexpr int kSize = 1024;          // texels a side
    static constexpr float kCoverage = 110.0f;  // metres a side
    static constexpr float kDepthRange = 400.0f;
    static constexpr float kShadowDistance = 60.0f;  // metres from the eye that get shadows

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool ready() const { return framebuffer_ != 0; }
    // The light's view and projection around `focus` for sunlight travelling along `direction`.
    static glm::mat4 light_matrix(glm::vec3 direction, glm::vec3 focus);
    // The same, sized to the part of the view within `distance` metres of the eye: the square
    // that just holds that slice of the view seen from the sun (between kMinCoverage and
    // kCoverage a side, in steps so it does not breathe as the camera turns), so the texels go to
    // what the player sees. `inverse_view_projection` maps clip space back to the world.
    static glm::mat4 fitted_light_matrix(glm::vec3 direction,
                                         const glm::mat4& inverse_view_projection, glm::vec3 eye,
                                         float distance);
    static constexpr float kMinCoverage = 30.0f;
    // Whether an item drawn with `model` (a unit shape scaled to size) can fall on the map: the
    // shadow pass skips the rest of the level.
    static bool may_shade(const glm::mat4& light_matrix, const glm::mat4& model);

    void begin_drawing();  // binds the map and clears it; the caller draws casters
    GLuint texture() const { return texture_; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
};

}  // namespace vk
