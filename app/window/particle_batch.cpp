/*
 * Gathers particles from the active emitters on layers the view's mask allows, sorts them by depth
 * and draws them as instanced four-vertex strips. draw() fills instances_ and depths_ in step,
 * sorts indices in order_ and copies the result to sorted_ for upload; as members, these vectors
 * keep their memory between frames. A failed shader build leaves its message in error_, which
 * ready() reports and which makes draw() return at once.
 */
#include "app/window/particle_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include <glm/geometric.hpp>

#include "app/window/particle_shaders.h"
#include "app/window/scene_view.h"
#include "engine/effects/particle_emitter.h"
#include "engine/scene_node.h"

namespace vk {

ParticleBatch::ParticleBatch() {
    if (!program_.build("particles", shaders::kParticleVertex, shaders::kParticleFragment, &error_))
        return;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(Instance);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Instance, position_size)));
    // A divisor of 1 advances the attribute once per instance, so a quad's four corners read the
    // same particle.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Instance, additive)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

ParticleBatch::~ParticleBatch() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

bool ParticleBatch::ready(std::string* error) const {
    if (error_.empty()) return true;
    *error = error_;
    return false;
}

void ParticleBatch::draw(const SceneView& view, const Fog& fog) {
    if (!error_.empty() || ParticleEmitter::active().empty()) return;
    instances_.clear();
    depths_.clear();
    for (const ParticleEmitter* emitter : ParticleEmitter::active()) {
        const int layer = emitter->node().layer();
        // The range test comes first because shifting by a negative count is undefined in C++.
        if (layer < 0 || layer > 31 || !((view.culling_mask >> layer) & 1u)) continue;
        const float additive = emitter->settings.blend == ParticleBlend::Additive ? 1.0f : 0.0f;
        for (const Particle& particle : emitter->particles()) {
            const glm::vec3 at = emitter->world_position(particle);
            const float depth = glm::dot(at - view.eye, view.forward);
            const float size = emitter->size_of(particle);
            // Written as !(size > 0) so that a NaN size is dropped too. A NaN depth would break
            // the strict ordering std::sort needs.
            if (depth < -size || !std::isfinite(depth) || !(size > 0.0f)) continue;  // behind
            instances_.push_back({glm::vec4(at, size), emitter->color_of(particle), additive});
            depths_.push_back(depth);
        }
    }
    if (instances_.empty()) return;

    // Far to near, so each puff blends over what lies behind it.
    order_.resize(instances_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    std::sort(order_.begin(), order_.end(),
              [&](uint32_t a, uint32_t b) { return depths_[a] > depths_[b]; });
    // The farthest come first, so skipping from the front keeps the nearest: of 10000 particles,
    // 1808 are skipped.
    const size_t skip = order_.size() > kMaxInstances ? order_.size() - kMaxInstances : 0;
    sorted_.clear();
    for (size_t i = skip; i < order_.size(); ++i)
        sorted_.push_back(instances_[order_[i]]);

    const glm::mat4& v = view.view;
    program_.use();
    program_.set("u_view_projection", view_projection(view));
    // glm indexes by column first, so these read the view matrix's first two rows. A pure
    // rotation's inverse is its transpose, which makes those rows the eye's right and up in world
    // space.
    program_.set("u_right", glm::vec3(v[0][0], v[1][0], v[2][0]));
    program_.set("u_up", glm::vec3(v[0][1], v[1][1], v[2][1]));
    program_.set("u_eye", view.eye);
    program_.set("u_fog_mode", fog.mode);
    program_.set("u_fog", fog.start_end_density);
    program_.set("u_fog_color", fog.color);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted_.size() * sizeof(Instance)),
                 sorted_.data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shader has already multiplied colour by alpha, hence GL_ONE; where it outputs alpha 0,
    // the background stays whole and the colour is added.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sorted_.size()));
    glDisable(GL_BLEND);
    // The mask also governs glClear, so leaving it off would stop a later depth clear.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace vk
