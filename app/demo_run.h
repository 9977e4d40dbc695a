// The headless demo: runs the start scene and prints what happens — warnings, scene changes and, at
// the end, the texts on screen. Where the scene has the player's car, its controls
// and a course, the autopilot drives it and the demo reports where the car is every second.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

namespace vk {

class Autopilot;
class Engine;
class Frontend;

constexpr int64_t kDemoFrames = 1800;  // thirty seconds at 60 fps, for a scene that is no race
// A race plays to its result; this many frames (four minutes at 60 fps) bound one that never ends.
constexpr int64_t kDemoRaceFrameLimit = 14400;

// In a scene with the player's car, its controls and a course, puts the autopilot at the wheel;
// nullptr when one of them is missing.
Autopilot* start_autopilot(Engine& engine);

// Without a frame limit a race plays to its outcome and the demo ends with the race's result line.
// The exit status: 1 when a race was lost or never ended, else 0.
int run_demo(Engine& engine, Frontend& frontend, std::optional<int64_t> frame_limit,
             std::ostream& out);

}  // namespace vk
