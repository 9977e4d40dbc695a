// The scene loading screen every scene that leaves for another carries: a canvas above all others
// with the hidden "loading_obj" panel (title, dots, bar, percentage) and its loading_text.
#pragma once

namespace vk {

class Scene;
class SceneNode;

// The "loading_obj" node, hidden until its owner shows it.
SceneNode* build_loading_screen(Scene& scene);

}  // namespace vk
