// A level's computer cars: each a real car (the car file's model and handling, in the computer
// cars' colours) tagged "AI_Car", with the health a gun takes away, a driver that takes it round
// its way points from the race's start, and a trigger at each way point that announces passes.
#pragma once

#include <map>
#include <vector>

#include "scenes/content/content_data.h"

namespace vk {

class SceneNode;

struct AiCarOptions {
    bool wait_for_race_start = true;  // false: they drive from their first frame
};

// Builds the level's computer cars under `level_root` (in its space), with an
// "AI_Cars_Container" child listing them. A computer car whose car is not in `cars` drives the
// lowest-numbered one there; with no car at all there are no computer cars.
std::vector<SceneNode*> build_ai_cars(SceneNode& level_root, const LevelData& level,
                                      const std::map<int, CarData>& cars,
                                      AiCarOptions options = {});

}  // namespace vk
