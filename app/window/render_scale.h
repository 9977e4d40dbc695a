// RenderScale: the fragment budget. The 3D scene is drawn at a fraction of the window's pixels and
// scaled up; the UI always draws at full size, so text stays sharp. Automatic (the default) keeps
// full resolution whenever frames fit 60 fps and gives up pixels only when they would not:
//
// - It judges a window of frames by a high percentile, not an average, so a few long frames (a
//   scene load, a busy moment of the machine) never cost the picture.
// - It remembers what each scale cost lately. It steps down while frames run over the budget,
//   and back up at once when that step bought nothing (then the pixels are not what is slow:
//   the simulation or the UI is). It steps up when the scale above was seen to fit, or, not
//   seen lately, when it would fit even if all the frame's work grew with the pixels.
// - A scale that was just too slow is tried again later, each time a little later.
//
// A saved `render_scale` from 0.5 to 1 fixes it instead (see state/render_scale_setting.h).
#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

namespace vk {

class RenderScale {
public:
    static constexpr float kMin = 0.5f;
    static constexpr float kStep = 0.05f;
    static constexpr int kLevels = 11;          // 1, 0.95, ... 0.5
    static constexpr double kBudgetMs = 16.0;   // a 60 fps frame, with a little room
    static constexpr int kWindowFrames = 30;    // frames judged together
    static constexpr double kPercentile = 0.8;  // the share of a window's frames that must fit
    static constexpr int kMemoryFrames = 600;   // what a scale cost is remembered this long
    static constexpr int kRetryFrames = 300;    // a scale that was too slow is tried after this...
    static constexpr int kLongestRetry = 3600;  // ...doubling each time, up to this
    static constexpr double kNoGain = 0.97;     // a step down kept more than this share of the time

    // The saved setting: 0, out of range or not a number is automatic.
    void set_fixed(float saved);
    bool automatic() const { return automatic_; }

    // Takes one frame's work time (without waiting for vsync or pacing).
    void frame_took(double milliseconds);

    float scale() const { return automatic_ ? level_scale(level_) : fixed_; }
    // The scene's pixels for a window of `window` pixels, at least one each way.
    glm::ivec2 scene_size(glm::ivec2 window) const;

private:
    static float level_scale(int level) { return 1.0f - kStep * static_cast<float>(level); }
    void judge(double frame_ms);
    bool seen(int level) const;

    bool automatic_ = true;
    float fixed_ = 1.0f;
    int level_ = 0;  // 0 is full resolution
    std::vector<double> window_;
    long frame_ = 0;  // frames measured
    struct Cost {
        double ms = 0.0;
        long frame = -1;  // when it was measured; -1 never
    };
    std::array<Cost, kLevels> costs_{};
    std::array<long, kLevels> retry_at_{};  // the frame from which a too slow level may be tried
    std::array<int, kLevels> retry_wait_{};
    long keep_pixels_until_ = 0;  // fewer pixels did not help: no step down before this frame
};

}  // namespace vk
