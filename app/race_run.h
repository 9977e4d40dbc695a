// `vorrakin --race LEVEL --mode LIST [--autopilot]`: one level from spawn to its result panel, as
// a player would meet it, then the outcome, the coins paid and the list's new unlock value.
#pragma once

#include <ostream>

namespace vk {

class Engine;
class Frontend;
struct Options;

// Presses the race's start button if it is on screen; true when it did.
bool press_race_start(Engine& engine);
// A car may be driven: the race has begun, or the scene is no race at all.
bool ready_to_drive(Engine& engine);

// Exit status 0 when the race was won, 1 when it was lost or never ended.
int run_race(Engine& engine, Frontend& frontend, const Options& options, std::ostream& out,
             std::ostream& err);

}  // namespace vk
