// Game time, frame time, time scale and real time for one engine.
//
// Game time follows the time scale (0 pauses it); real time does not. In fixed-step mode every frame
// is exactly 1/60 s of real time, so a headless run does the same thing every time.
#pragma once

#include <cstdint>

namespace vk {

struct Time {
    static constexpr double kPhysicsStep = 0.02;        // seconds of game time per physics step
    static constexpr double kFixedFrame = 1.0 / 60.0;   // real seconds per frame in fixed-step mode
    static constexpr double kMaxFrame = 0.25;           // a stall counts as at most this much time
    static constexpr int kMaxPhysicsStepsPerFrame = 12; // a slow frame cannot snowball
    // Frame lengths add up with rounding (1/60 s is not exact): a deadline this close is reached.
    static constexpr double kDeadlineSlack = 1e-7;

    double game_time = 0.0;      // seconds of game time since start, at the start of this frame
    double real_time = 0.0;      // seconds of real time since start, at the start of this frame
    float delta = 0.0f;          // game seconds this frame; 0.02 while a physics step runs
    float unscaled_delta = 0.0f; // real seconds this frame
    float time_scale = 1.0f;     // 0 pauses game time, 1 runs it
    uint64_t frame = 0;          // frames started so far; the first frame is 1
    bool in_physics_step = false;
};

}  // namespace vk
