// The benchmark: a fixed run of the game, the autopilot driving, timed frame by frame, with the
// frame-time figures printed at the end. In the window it measures everything a player waits for
// (simulation, drawing, the swap) with vsync off; without a display it says so and measures the
// simulation alone.
#pragma once

#include <cstdint>
#include <ostream>

namespace vk {

class Engine;
class Frontend;

// The benchmark plays the race scene: level 1 of the normal list, from the start button on.
inline constexpr const char* kBenchmarkScene = "2";
inline constexpr int64_t kBenchmarkFrames = 1800;  // thirty seconds: the flag, the count, the race
inline constexpr int64_t kBenchmarkWarmupFrames = 30;  // not counted: first uploads, first shaders

void run_benchmark(Engine& engine, Frontend& frontend, int64_t frames, std::ostream& out);

}  // namespace vk
