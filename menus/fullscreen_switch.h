// fullscreen_switch: the settings' fullscreen switch. It shows the saved "fullscreen" key and
// flips it when pressed; the window follows the key at once and reads it again at the next start
// (F11 writes the same key, and the switch shows that too).
#pragma once

#include "engine/script.h"

namespace vk {

class fullscreen_switch : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> on;   // the look while the game fills the screen
    Ref<SceneNode> off;  // the look in a window

    void on_activate() override { show_state(); }
    void every_frame() override { show_state(); }
    void toggle();

private:
    void show_state();
};

}  // namespace vk
