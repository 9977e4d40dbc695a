// render_scale_switch: the settings' resolution switch. It shows the saved `render_scale` as
// "RESOLUTION: AUTO" or "RESOLUTION: 75 %" and steps it through Auto, 100 %, 75 % and 50 % when
// pressed; the window reads the key every frame, so the change shows at once.
#pragma once

#include "engine/script.h"

namespace vk {

class Text;

class render_scale_switch : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<Text> caption;

    void on_activate() override { show_state(); }
    void every_frame() override { show_state(); }
    void step();

private:
    void show_state();
};

}  // namespace vk
