// level_selection_controller: the paged level list — one panel per level, next and previous
// buttons that wrap from 27 to 1 and back.
#pragma once

#include <vector>

#include "engine/script.h"

namespace vk {

class SceneNode;

class level_selection_controller : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> level_panel;  // entry i is level i's panel, entry 0 unused
    int level_no = 0;                         // the saved value read at activation
    int count = 1;                            // the panel shown

    void on_activate() override;
    void next_btn_pressed();
    void prev_btn_pressed();
    void disable_all_panels();

private:
    void show_count();
};

}  // namespace vk
