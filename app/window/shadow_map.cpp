/*
 * Makes the depth texture the sun's view is drawn into and the matrices that aim it. In use, the
 * caller takes a light matrix, either a fixed square round a point or one fitted to the near slice
 * of the camera's view, then calls begin_drawing() and draws the casters that pass may_shade()
 * with that same matrix. The matrix functions are static and touch no GL state, while the
 * constructor, the destructor and begin_drawing() need a current GL context.
 */
#include "app/window/shadow_map.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/view_space.h"

namespace vk {

ShadowMap::ShadowMap() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a shadow sampler returns the result of testing the shader's depth
    // against the stored one, not the depth itself. LEQUAL passes a point that is no farther from
    // the sun than the nearest caster.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off; left on, they
    // could fail the completeness check below.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // Failure is reported by leaving the id at 0, which makes ready() false. begin_drawing() must
    // not be called then, because id 0 is the window's own framebuffer and its depth would be
    // cleared.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

namespace {

glm::mat4 light_matrix_of(glm::vec3 direction, glm::vec3 focus, float coverage) {
    direction = glm::normalize(direction);
    const float half = coverage * 0.5f;
    // The light stands half of kDepthRange, 200 m, back from the focus, which puts the focus in
    // the middle of the 0 to 400 m depth range. The direction must not be zero, or normalizing it
    // gives NaN.
    glm::mat4 view = look_along(focus - direction * (ShadowMap::kDepthRange * 0.5f), direction);
    // Snap the focus to whole texels in light space.
    const float texel = coverage / ShadowMap::kSize;
    const glm::vec4 origin = view * glm::vec4(focus, 1.0f);
    const glm::vec2 snapped(std::floor(origin.x / texel) * texel,
                            std::floor(origin.y / texel) * texel);
    view = glm::translate(glm::mat4(1.0f),
                          glm::vec3(snapped.x - origin.x, snapped.y - origin.y, 0.0f)) *
           view;
    const glm::mat4 projection = orthographic_to_clip(half, half, 0.0f, ShadowMap::kDepthRange);
    return projection * view;
}

}  // namespace

glm::mat4 ShadowMap::light_matrix(glm::vec3 direction, glm::vec3 focus) {
    return light_matrix_of(direction, focus, kCoverage);
}

glm::mat4 ShadowMap::fitted_light_matrix(glm::vec3 direction,
                                         const glm::mat4& inverse_view_projection, glm::vec3 eye,
                                         float distance) {
    direction = glm::normalize(direction);
    // The view's corners on its near plane and at `distance` along each corner's ray.
    glm::vec3 corners[8];
    int count = 0;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            const glm::vec4 n = inverse_view_projection * glm::vec4(x, y, -1.0f, 1.0f);
            const glm::vec4 f = inverse_view_projection * glm::vec4(x, y, 1.0f, 1.0f);
            if (std::abs(n.w) < 1e-8f || std::abs(f.w) < 1e-8f) continue;
            const glm::vec3 near = glm::vec3(n) / n.w, far = glm::vec3(f) / f.w;
            const glm::vec3 ray = far - near;
            const float length = glm::length(ray);
            // Written as a negated test so that a NaN length is skipped as well as a tiny one.
            if (!(length > 1e-4f)) continue;
            corners[count++] = near;
            // With a distance of 60 and a ray 240 long, the corner lies a quarter of the way out.
            // A shorter ray stops at the far plane.
            corners[count++] = near + ray * std::min(1.0f, distance / length);
        }
    if (count == 0) return light_matrix_of(direction, eye, kCoverage);

    const glm::mat4 sun_view = look_along(glm::vec3(0.0f), direction);
    glm::vec2 low(1e30f), high(-1e30f);
    glm::vec3 centre(0.0f);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 p = glm::vec3(sun_view * glm::vec4(corners[i], 1.0f));
        low = glm::min(low, glm::vec2(p));
        high = glm::max(high, glm::vec2(p));
        centre += corners[i];
    }
    centre /= float(count);
    const glm::vec2 extent = high - low;
    // In 10 m steps, so a turning camera does not resize the texels every frame.
    float coverage = std::ceil(std::max(extent.x, extent.y) / 10.0f) * 10.0f;
    // An extent of 43 m rounds up to 50, one of 12 m rounds to 20 and is raised to 30, and one of
    // 180 m is held at 110.
    coverage = std::clamp(coverage, kMinCoverage, kCoverage);
    // The middle of the box seen from the sun; when the slice is wider than the map, the map
    // keeps the ground round the eye (and the car in front of it) and lets the far edge go.
    glm::vec2 middle = (low + high) * 0.5f;
    const glm::vec2 eye_seen = glm::vec2(sun_view * glm::vec4(eye, 1.0f));
    const float keep = coverage * 0.3f;
    // At 110 m of coverage the middle stays within 33 m of the eye on each axis. The map reaches
    // 55 m from its middle, so the eye is at least 22 m inside each edge.
    middle = glm::clamp(middle, eye_seen - glm::vec2(keep), eye_seen + glm::vec2(keep));
    const glm::mat4 to_world = glm::inverse(sun_view);
    const float depth = glm::dot(centre, direction);
    const glm::vec3 focus = glm::vec3(to_world * glm::vec4(middle, depth, 1.0f));
    return light_matrix_of(direction, std::isfinite(focus.x) ? focus : eye, coverage);
}

// Tests a bounding sphere against the map's square. Only x and y count, so an item is not rejected
// for its depth. The projection is orthographic, so no divide by w is needed.
bool ShadowMap::may_shade(const glm::mat4& light_matrix, const glm::mat4& model) {
    const glm::vec4 centre = light_matrix * model[3];
    // Half the diagonal of the item's box, in the map's units (its x and y scale alike).
    const float radius = 0.5f * std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                                          glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                                          glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
    // The length of the matrix's first row turns metres into map units. On a 110 m map it is 1/55,
    // so a 10 m cube with a radius of 8.66 m adds about 0.16 to the reach.
    const float scale =
        glm::length(glm::vec3(light_matrix[0][0], light_matrix[1][0], light_matrix[2][0]));
    const float reach = 1.0f + radius * scale;
    return std::abs(centre.x) <= reach && std::abs(centre.y) <= reach;
}

void ShadowMap::begin_drawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSize, kSize);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace vk
