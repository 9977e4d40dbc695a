// CornerViewCache: a small view in a corner of the frame (the race's minimap) drawn into a buffer
// of its own every other frame and copied into the frame in between. A map seen from 170 metres
// moves a pixel or two a frame, so half its refreshes cost the frame time and show nothing; on a
// software rasteriser each scene pass costs a good share of the frame.
#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "app/window/gl.h"
#include "app/window/scene_view.h"

namespace vk {

class CornerViewCache {
public:
    static constexpr int kRefreshEvery = 2;  // frames

    CornerViewCache() = default;
    ~CornerViewCache();
    CornerViewCache(const CornerViewCache&) = delete;
    CornerViewCache& operator=(const CornerViewCache&) = delete;

    // Shows `view` in the framebuffer bound now: drawn afresh through `draw` when due (a new
    // view, a new size, or its turn), else copied from the last drawing. A multisampled frame
    // cannot take the copy, so there it is always drawn straight in.
    void show(const SceneView& view, const void* owner,
              const std::function<void(const SceneView&)>& draw);

private:
    bool resize(glm::ivec2 size);
    void release();

    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0, 0};
    const void* owner_ = nullptr;  // the camera drawn last
    int frames_since_drawn_ = 0;
};

}  // namespace vk
