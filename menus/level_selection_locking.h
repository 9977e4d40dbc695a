// level_selection_locking: on every activation of a level list, numbers its 27 buttons and shows
// each as open, current or locked, from the saved value of the mode being chosen.
//
// A level the game has no file for shows locked whatever the saved value says (`level_missing`),
// so a list with levels still to come never offers one it cannot start. The panel's keys start on
// the current level: it is the panel's main button while the list is open.
#pragma once

#include <vector>

#include "engine/script.h"

namespace vk {

class SceneNode;

class level_selection_locking : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> desired_scroll_rect;           // set in the scene; nothing reads it
    int mission_selected = 0;                     // reset at each activation
    int levels_unlocked = 1;                      // the saved value read at activation
    std::vector<Ref<SceneNode>> unlocked_levels;  // the buttons; entry i is level i, entry 0 unused
    std::vector<Ref<SceneNode>> locked_levels;    // the lock looks, indexed the same way
    std::vector<bool> level_missing;              // by level number; levels past its end are there
    int car_num = 0;                              // the chosen car, read at activation

    void on_activate() override;

private:
    bool is_missing(int level) const;
    void focus_current_level();
};

}  // namespace vk
