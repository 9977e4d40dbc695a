// Prints the scene tree as text: one node a line, indented by depth, with its tag, layer, active
// flag, position and the class names of its scripts. For `--dump-scene` and failing flows.
#pragma once

#include <ostream>

namespace vk {

class Engine;
class Scene;

void dump_scene(const Scene& scene, std::ostream& out);
// The active scene, then the nodes kept across scenes.
void dump_scenes(Engine& engine, std::ostream& out);

}  // namespace vk
