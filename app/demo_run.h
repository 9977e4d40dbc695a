// The headless demo: runs the start scene for a while and prints what happens — log lines, scene
// changes and, at the end, the texts on screen. Where the scene has the player's car, its controls
// and a course, the autopilot drives it and the demo reports where the car is every second.
#pragma once

#include <cstdint>
#include <ostream>

namespace vk {

class Autopilot;
class Engine;
class Frontend;

constexpr int64_t kDemoFrames = 1800;  // thirty seconds at 60 fps

// In a scene with the player's car, its controls and a course, puts the autopilot at the wheel;
// nullptr when one of them is missing.
Autopilot* start_autopilot(Engine& engine);

void run_demo(Engine& engine, Frontend& frontend, int64_t frames, std::ostream& out);

}  // namespace vk
