// Content builders: turn loaded content into scene nodes. The race scripts call these; so do the
// tests that prove every level can be won.
#pragma once

#include <vector>

#include "scenes/content/content_data.h"

namespace vk {

class SceneNode;

struct LevelNodes {
    SceneNode* start = nullptr;           // "player_start_pos": where the player's car goes
    SceneNode* win_position = nullptr;    // "Level_Win_Position": where the finish marker goes
    std::vector<SceneNode*> checkpoints;  // the "checkPoint" zones, in the file's order
    std::vector<SceneNode*> boosters;     // booster pads (tag "booster")
};

// Builds the level under `root`, in root's space: every piece (its collider, and a renderer when
// it has a colour), the start and finish nodes, booster pads with their "path_N" and
// "end_checkpoint" children, and props. Pieces are made in the file's order, so the checkpoints
// are found in that order too.
LevelNodes build_level_geometry(SceneNode& root, const LevelData& level);

// A drivable car (build_car) showing the car's model, or without one painted in the car's colours,
// with a cabin (and a spoiler) for looks.
void build_car_model(SceneNode& root, const CarData& car);

// A finish arch on `root`: the environment's arch model (or two posts and a chequered banner in
// its finish colour), and a child "finish_trigger" tagged "win" filling the opening, so a car on
// the road enters it.
void build_finish_marker(SceneNode& root, const EnvironmentData& environment);

}  // namespace vk
