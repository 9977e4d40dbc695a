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

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool ready() const { return framebuffer_ != 0; }
    // The light's view and projection around `focus` for sunlight travelling along `direction`.
    static glm::mat4 light_matrix(glm::vec3 direction, glm::vec3 focus);

    void begin_drawing();  // binds the map and clears it; the caller draws casters
    GLuint texture() const { return texture_; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
};

}  // namespace vk
