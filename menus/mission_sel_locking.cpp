/*
 * Shows the open or the locked look of two level groups on each activation, judged by the saved
 * progress in the normal list.
 */
#include "menus/mission_sel_locking.h"

#include "engine/engine.h"
#include "menus/level_list_rules.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

void show(const std::vector<Ref<SceneNode>>& looks, int index, bool shown) {
    if (index < static_cast<int>(looks.size()))
        if (SceneNode* look = looks[index].get()) look->set_active(shown);
}

}  // namespace

const HandlerTable& mission_sel_locking::handler_table() {
    static const HandlerTable table("mission_sel_locking");
    return table;
}

void mission_sel_locking::on_activate() {
    levels_unlocked = read_unlocked_level(engine().prefs(), keys::levels_unlocked);
    // Whole-number division: 26 / 27 gives 0 and opens group 0 alone, 27 / 27 gives 1 and opens
    // both.
    const int open_groups = levels_unlocked / levels_in_mission;
    for (int group = 0; group <= 1; ++group) {
        const bool open = group <= open_groups;
        show(mission_unlocked, group, open);
        show(mission_locked, group, !open);
        click_on_main_camera();
    }
}

}  // namespace vk
