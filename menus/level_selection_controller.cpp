/*
 * Shows one panel of a paged list at a time, with `count` as the page shown. Activation takes the
 * page from the saved level, and the two buttons step it round the ring of levels. Both routes end
 * in show_count, which hides every panel before it turns one on, so an earlier page cannot stay
 * visible.
 */
#include "menus/level_selection_controller.h"

#include "engine/engine.h"
#include "menus/level_list_rules.h"
#include "menus/mission_sel_locking.h"
#include "state/saved_keys.h"

namespace vk {

const HandlerTable& level_selection_controller::handler_table() {
    static const HandlerTable table(
        "level_selection_controller",
        {handler<&level_selection_controller::next_btn_pressed>("next_btn_pressed"),
         handler<&level_selection_controller::prev_btn_pressed>("prev_btn_pressed"),
         handler<&level_selection_controller::disable_all_panels>("disable_all_panels")});
    return table;
}

void level_selection_controller::disable_all_panels() {
    for (const Ref<SceneNode>& panel : level_panel)
        if (SceneNode* shown = panel.get()) shown->set_active(false);
}

void level_selection_controller::show_count() {
    disable_all_panels();
    // A count with no entry in the list leaves all panels hidden.
    if (count >= 0 && count < static_cast<int>(level_panel.size()))
        if (SceneNode* panel = level_panel[count].get()) panel->set_active(true);
}

void level_selection_controller::on_activate() {
    level_no = read_unlocked_level(engine().prefs(), keys::levels_unlocked);
    disable_all_panels();
    // A saved level above the limit opens no panel and leaves `count` alone, so the next press
    // steps on from the old page.
    if (level_no <= mission_sel_locking::levels_in_mission) {
        count = level_no;
        show_count();
    }
}

void level_selection_controller::next_btn_pressed() {
    count += 1;
    if (count > mission_sel_locking::levels_in_mission) count = 1;
    show_count();
    click_on_main_camera();
}

void level_selection_controller::prev_btn_pressed() {
    count -= 1;
    if (count <= 0) count = mission_sel_locking::levels_in_mission;
    show_count();
    click_on_main_camera();
}

}  // namespace vk
