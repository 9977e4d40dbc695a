// How the game writes a race time, the same on the HUD, the complete panel and the level buttons:
// minutes, then seconds always in two digits, every unit cut down rather than rounded up, so the
// clock never shows a second (or a tenth) before it has passed.
#pragma once

#include <string>

namespace vk {

// The running clock: "0:07", "0:59", "1:00", "2:07".
std::string race_timer_text(double seconds);
// A finished race with its tenths: "0:56.3", "1:04.2".
std::string lap_time_text(double seconds);
// The whole tenths of a second that time shows: 563 for 56.39 s (nothing for no time or nonsense).
long long race_tenths(double seconds);

}  // namespace vk
