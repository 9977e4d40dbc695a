// shake_on_impacts: beside the race's sound player, it hears the same event messages and shakes
// the race's view on the hard ones — the thump of a landing after a long flight, and a computer
// car blowing up near the player. It works only when those messages arrive, never per frame.
#pragma once

#include "engine/ref.h"
#include "engine/scene_node.h"
#include "engine/script.h"

namespace vk {

class shake_on_impacts : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kNearWreck = 40.0f;  // metres from the player: an explosion felt

    Ref<SceneNode> camera;  // the node with shake_Camera

    void play_landing();
    void play_explode();

private:
    void shake();
};

}  // namespace vk
