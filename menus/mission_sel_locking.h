// mission_sel_locking: keeps the second group of levels locked until the normal list is finished
// (`levels_unlocked` reaches 27). It also holds the length of every level list.
#pragma once

#include <vector>

#include "engine/script.h"

namespace vk {

class SceneNode;

class mission_sel_locking : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr int levels_in_mission = 27;  // levels in each list

    int levels_unlocked = 1;
    std::vector<Ref<SceneNode>> mission_unlocked;  // entries 0 and 1: the groups' open looks
    std::vector<Ref<SceneNode>> mission_locked;    // and their locked looks

    void on_activate() override;
};

}  // namespace vk
