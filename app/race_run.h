// `vorrakin --race LEVEL --mode LIST [--autopilot]`: one level from spawn to its result panel, as
// a player would meet it, then the outcome, the coins paid and the list's new unlock value.
#pragma once

#include <ostream>
#include <string>

namespace vk {

class Engine;
class Frontend;
class InGameGUI;
struct Options;

// Presses the race's start button if it is on screen; true when it did.
bool press_race_start(Engine& engine);
// A car may be driven: the race has begun, or the scene is no race at all.
bool ready_to_drive(Engine& engine);

// The race scene's GUI script, or nullptr when the active scene is no race.
InGameGUI* race_gui(Engine& engine);

// Opens the race of `level` in list `mode` the way the level list does, and runs its first frames,
// so it waits for its start button. False (with a line on `err`) when the race did not start.
bool open_race(Engine& engine, Frontend& frontend, int level, int mode, std::ostream& err);

// The level the open race plays: the one asked for, or the one played in its place (a number past
// the list's end plays a random level, a refused file the nearest one). 0 when no race is open.
int played_level(Engine& engine);

// "level 9 is not in the normal list; level 2 was played instead", or "" when the asked level
// was played.
std::string stand_in_note(Engine& engine, int asked_level, int mode);

// "race: level 2 of the pro list won after 43.2 s; coins paid 340; levels_promode_unlocked = 3".
std::string race_result_line(Engine& engine, const InGameGUI& gui, int mode, double seconds);

// Exit status 0 when the race was won, 1 when it was lost or never ended.
int run_race(Engine& engine, Frontend& frontend, const Options& options, std::ostream& out,
             std::ostream& err);

}  // namespace vk
