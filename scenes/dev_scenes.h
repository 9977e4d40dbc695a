// Scenes for checking the game's tools rather than for playing.
//
// "flow_lab": a small bench for flows — a canvas with a counter text and buttons bound to
// lab_counter.add / reset (one covered by a panel, one not interactable), a node tagged
// "lab_echo" that answers messages of every argument kind, and a timer that writes
// "lab_timer: one second" to the log and shows "timer done" after 1 s of game time.
// lab_counter keeps its count under the saved key "lab_count".
#pragma once

namespace vk {

class Engine;
class Scene;

void build_flow_lab_scene(Scene& scene);
void register_dev_scenes(Engine& engine);

}  // namespace vk
