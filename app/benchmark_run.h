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

// The scene the benchmark plays; the race scene takes its place once it exists.
inline constexpr const char* kBenchmarkScene = "car_lab";
inline constexpr int64_t kBenchmarkFrames = 900;  // fifteen seconds of game time: the whole course
inline constexpr int64_t kBenchmarkWarmupFrames = 30;  // not counted: first uploads, first shaders

void run_benchmark(Engine& engine, Frontend& frontend, int64_t frames, std::ostream& out);

}  // namespace vk
