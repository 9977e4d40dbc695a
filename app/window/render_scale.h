// RenderScale: the fragment budget. The 3D scene is drawn at a fraction of the window's pixels and
// scaled up; the UI always draws at full size, so text stays sharp. Automatic (the default) keeps
// the measured frame time inside a 60 fps budget with room for spikes: it steps the scale down
// while frames run long and back up once they run short again, never below kMin. A saved
// `render_scale` between kMin and 1 fixes it instead.
#pragma once

#include <glm/vec2.hpp>

namespace vk {

class RenderScale {
public:
    static constexpr float kMin = 0.5f;
    static constexpr float kStep = 0.05f;
    static constexpr double kBudgetMs = 12.5;   // three quarters of a 60 fps frame
    static constexpr double kHeadroomMs = 8.0;  // below this a larger scale can be afforded
    static constexpr int kSettleFrames = 20;    // frames between two steps
    static constexpr double kSmoothing = 0.15;  // weight of the newest frame in the average

    // The saved setting: 0 (or anything not a number, or missing) is automatic; other values are
    // clamped to kMin..1.
    void set_fixed(float saved);
    bool automatic() const { return automatic_; }

    // Takes one frame's work time (without waiting for vsync or pacing).
    void frame_took(double milliseconds);

    float scale() const { return scale_; }
    // The scene's pixels for a window of `window` pixels, at least one each way.
    glm::ivec2 scene_size(glm::ivec2 window) const;

private:
    bool automatic_ = true;
    float scale_ = 1.0f;
    double average_ms_ = 0.0;
    bool measured_ = false;
    int since_step_ = 0;
};

}  // namespace vk
