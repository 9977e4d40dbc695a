// A template builds a subtree; spawn(template, position, rotation) makes a fresh copy of it. The copy
// is built completely before any of its scripts is created or activated.
#pragma once

#include <functional>
#include <string>

namespace vk {

class SceneNode;

struct Template {
    std::string name;                            // the spawned root's name
    std::function<void(SceneNode& root)> build;  // fills the root: scripts, children, fields

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace vk
