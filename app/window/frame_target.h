// FrameTarget: where a frame is drawn before it reaches the window — a multisampled colour and
// depth buffer, resolved into a plain colour buffer that stays readable after the window's buffers
// swap, so a screenshot taken between frames shows the last frame as the player saw it.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "app/window/gl.h"

namespace vk {

class FrameTarget {
public:
    // Samples per pixel: 4 where the GPU does it in hardware, 0 (no multisampled buffer) for a
    // software rasteriser, where it would cost more than the rest of the frame.
    explicit FrameTarget(int samples = 4) : samples_(samples) {}
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)makes the buffers for this many pixels; false when the driver refuses even a plain one.
    bool resize(glm::ivec2 size);
    glm::ivec2 size() const { return size_; }

    void bind_for_drawing() const;           // the multisampled buffer, or the plain one without
    void bind_resolved_for_drawing() const;  // the plain one, whatever the samples
    void resolve() const;                    // multisampled → plain
    // This frame's plain buffer stretched over `target`'s plain one, filtered.
    void scale_into(const FrameTarget& target) const;
    void present() const;  // plain → the window's back buffer
    // The last resolved frame as RGBA rows, top row first.
    std::vector<uint8_t> read_rgba() const;

private:
    void release();

    int samples_ = 4;
    glm::ivec2 size_{0, 0};
    GLuint multisampled_ = 0;  // framebuffer; 0 when multisampling is not to be had
    GLuint multisampled_color_ = 0;
    GLuint multisampled_depth_ = 0;
    GLuint resolved_ = 0;  // framebuffer
    GLuint resolved_color_ = 0;
    GLuint resolved_depth_ = 0;  // drawn into directly when there is no multisampling
};

}  // namespace vk
