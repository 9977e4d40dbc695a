// ParticleBatch: every live particle of every emitter the view sees, drawn in one instanced call
// after the opaque surfaces — far ones first, depth-tested against the scene but writing no
// depth, so puffs never cut holes in each other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/window/gl.h"
#include "app/window/gl_program.h"

namespace vk {

struct SceneView;

class ParticleBatch {
public:
    ParticleBatch();
    ~ParticleBatch();
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    bool ready(std::string* error) const;
    // The scene's fog as the lit surfaces get it.
    struct Fog {
        int mode = 0;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
        glm::vec3 start_end_density{0.0f, 300.0f, 0.0f};
        glm::vec3 color{0.0f};
    };
    // Draws into the bound framebuffer with the view's matrices; leaves blending off.
    void draw(const SceneView& view, const Fog& fog);

    // Most particles one frame draws; the rest (the nearest are kept) wait for a calmer frame.
    static constexpr size_t kMaxInstances = 8192;

private:
    struct Instance {
        glm::vec4 position_size;
        glm::vec4 color;
        float additive;
    };
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::string error_;
    std::vector<Instance> instances_;
    std::vector<float> depths_;
    std::vector<uint32_t> order_;
    std::vector<Instance> sorted_;
};

}  // namespace vk
