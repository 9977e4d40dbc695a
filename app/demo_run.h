// The headless demo: runs the start scene for a while and prints what happens — log lines, scene
// changes and, at the end, the texts on screen.
#pragma once

#include <cstdint>
#include <ostream>

namespace vk {

class Engine;
class Frontend;

constexpr int64_t kDemoFrames = 600;  // ten seconds at 60 fps

void run_demo(Engine& engine, Frontend& frontend, int64_t frames, std::ostream& out);

}  // namespace vk
