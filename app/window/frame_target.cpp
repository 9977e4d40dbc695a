/*
 * Makes and frees the GL framebuffers a frame is drawn into, and copies colour between them and
 * the window. After resize(), a frame goes through bind_for_drawing() and then resolve(), which
 * leaves the picture in the plain buffer that scale_into(), present() and read_rgba() read.
 * Without samples, or when the driver refuses the multisampled pair, drawing goes straight into
 * the plain buffer and resolve() does nothing. The bind and copy methods change GL's current
 * framebuffer, so a caller has to bind again before drawing elsewhere.
 */
#include "app/window/frame_target.h"

namespace vk {

FrameTarget::~FrameTarget() {
    release();
}

void FrameTarget::release() {
    if (!resolved_ && !multisampled_) return;  // nothing made (maybe no GL context at all)
    GLuint framebuffers[] = {multisampled_, resolved_};
    GLuint renderbuffers[] = {multisampled_color_, multisampled_depth_, resolved_color_,
                              resolved_depth_};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(4, renderbuffers);
    multisampled_ = multisampled_color_ = multisampled_depth_ = 0;
    resolved_ = resolved_color_ = resolved_depth_ = 0;
    size_ = {0, 0};
}

namespace {

GLuint renderbuffer(GLenum format, glm::ivec2 size, int samples) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    return id;
}

// Returns 0 for an incomplete framebuffer. The renderbuffers passed in still belong to the caller,
// and framebuffer 0 is bound on return either way.
GLuint framebuffer(GLuint color, GLuint depth) {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete) return id;
    glDeleteFramebuffers(1, &id);
    return 0;
}

}  // namespace

bool FrameTarget::resize(glm::ivec2 size) {
    // An unchanged size keeps the buffers and their contents, so calling this every frame is
    // cheap. Testing resolved_ as well keeps a first call with size 0 by 0 from counting as done.
    if (size == size_ && resolved_) return true;
    release();
    if (size.x <= 0 || size.y <= 0) return false;
    resolved_color_ = renderbuffer(GL_RGBA8, size, 0);
    resolved_depth_ = renderbuffer(GL_DEPTH_COMPONENT24, size, 0);
    resolved_ = framebuffer(resolved_color_, resolved_depth_);
    if (!resolved_) {
        release();
        return false;
    }
    if (samples_ > 0) {
        multisampled_color_ = renderbuffer(GL_RGBA8, size, samples_);
        multisampled_depth_ = renderbuffer(GL_DEPTH_COMPONENT24, size, samples_);
        // A 0 here does not fail the resize: bind_for_drawing() and resolve() test for it and fall
        // back to the plain buffer.
        multisampled_ = framebuffer(multisampled_color_, multisampled_depth_);
    }
    size_ = size;
    return true;
}

void FrameTarget::bind_for_drawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_ ? multisampled_ : resolved_);
    glViewport(0, 0, size_.x, size_.y);
}

void FrameTarget::bind_resolved_for_drawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
    glViewport(0, 0, size_.x, size_.y);
}

void FrameTarget::scale_into(const FrameTarget& target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
    // The target's framebuffer stays bound for drawing afterwards, with the viewport left as it
    // was.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.resolved_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, target.size_.x, target.size_.y,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

void FrameTarget::resolve() const {
    if (!multisampled_) return;
    // Both rectangles are the same size because GL does not scale a multisampled blit. Only colour
    // is copied, so resolved_depth_ receives nothing of the multisampled scene's depth.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void FrameTarget::present() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> FrameTarget::read_rgba() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(size_.x) * size_.y * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; a picture file's at the top.
    const size_t row = static_cast<size_t>(size_.x) * 4;
    // Rows trade places from the outside in, up to the middle: with 5 rows, 0 swaps with 4 and 1
    // with 3, and row 2 stays.
    for (int y = 0; y < size_.y / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.begin() + (size_.y - 1 - y) * row);
    return pixels;
}

}  // namespace vk
