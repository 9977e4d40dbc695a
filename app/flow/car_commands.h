// The flow commands that drive the car: `hold` and `release` press the on-screen controls of the
// node tagged "Tarvo_Canvas" as a finger would, and `autopilot` drives the player's car along the
// scene's course.
//
// What `autopilot` drives, and where:
//   the car: the first active node tagged "Player", else "car", with a VehicleController on it
//            (or on a node above it, for a tag on the body);
//   the path: every active node tagged "checkPoint", in the order they were tagged (the level's
//            order), then the node tagged "win".
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace vk {

class Engine;
class FlowCommandTable;
class VehicleController;

// Gives `hold`, `release` and `autopilot` their handlers in a table made by standard().
void add_car_commands(FlowCommandTable& table);

VehicleController* find_player_car(Engine& engine);
std::vector<glm::vec3> find_course(Engine& engine);

}  // namespace vk
