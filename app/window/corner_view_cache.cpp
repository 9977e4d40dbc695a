/*
 * Keeps the last picture of a small view in its own framebuffer, so the view need not be drawn
 * anew each frame. show() redraws it when the owner or size changes or the picture is old enough,
 * then copies it to the target that was bound on entry. Every method, the destructor included,
 * makes OpenGL calls and needs the context current.
 */
#include "app/window/corner_view_cache.h"

namespace vk {

CornerViewCache::~CornerViewCache() {
    release();
}

void CornerViewCache::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    GLuint renderbuffers[] = {color_, depth_};
    // OpenGL ignores a 0 in this list, so a half-made pair can be deleted too.
    if (color_ || depth_) glDeleteRenderbuffers(2, renderbuffers);
    framebuffer_ = color_ = depth_ = 0;
    size_ = {0, 0};
}

bool CornerViewCache::resize(glm::ivec2 size) {
    if (size == size_ && framebuffer_) return true;
    release();
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) release();
    size_ = complete ? size : glm::ivec2(0);
    return complete;
}

void CornerViewCache::show(const SceneView& view, const void* owner,
                           const std::function<void(const SceneView&)>& draw) {
    GLint target = 0, samples = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    const glm::ivec2 size(view.viewport.z, view.viewport.w);
    // These cases bypass the cache and leave the stored picture alone.
    if (samples > 0 || size.x <= 0 || size.y <= 0) {
        draw(view);
        return;
    }
    const bool fresh = owner != owner_ || size != size_ || !framebuffer_;
    // The counter goes up only when the picture could be reused. With kRefreshEvery at 3, one
    // drawing would serve three calls.
    if (fresh || ++frames_since_drawn_ >= kRefreshEvery) {
        if (!resize(size)) {
            // resize() changed the binding, so the caller's target must be bound again before
            // drawing directly.
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            draw(view);
            return;
        }
        SceneView own = view;
        // The framebuffer holds just this view, so its origin moves to 0,0; the copy below puts it
        // back in place.
        own.viewport = {0, 0, size.x, size.y};
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        draw(own);
        owner_ = owner;
        frames_since_drawn_ = 0;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    const glm::ivec4 at = view.viewport;
    // A viewport of (1000, 500, 200, 100) fills 1000..1200 by 500..600, pixel for pixel.
    glBlitFramebuffer(0, 0, size.x, size.y, at.x, at.y, at.x + size.x, at.y + size.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

}  // namespace vk
