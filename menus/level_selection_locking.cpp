/*
 * Sets up the look of a level list each time it opens. The saved level of the current mode is read
 * first, then one pass over the levels numbers the buttons and shows either the button or its
 * lock. The key focus is chosen after that pass, because the choice depends on which buttons the
 * pass left active.
 */
#include "menus/level_selection_locking.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/modal_panel.h"
#include "menus/level_list_rules.h"
#include "menus/level_unlock_handler.h"
#include "menus/mission_sel_locking.h"
#include "state/game_data.h"

namespace vk {

namespace {

// Only the upper end is checked, so the index must not be negative; past the end of a short list
// the result is null and callers skip the entry.
SceneNode* entry(const std::vector<Ref<SceneNode>>& list, int index) {
    return index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

void set_number(const Ref<Text>& text, const std::string& number) {
    if (Text* shown = text.get()) shown->text = number;
}

void show(const Ref<SceneNode>& node, bool shown) {
    if (SceneNode* look = node.get()) look->set_active(shown);
}

}  // namespace

const HandlerTable& level_selection_locking::handler_table() {
    static const HandlerTable table("level_selection_locking");
    return table;
}

bool level_selection_locking::is_missing(int level) const {
    return level < static_cast<int>(level_missing.size()) && level_missing[level];
}

void level_selection_locking::on_activate() {
    const int mode = game_data::get_Instance()->mode_is;
    car_num = game_data::get_Instance()->ist_weapon_no();
    // The old value goes in as the fallback, so an unknown mode keeps the level of the last
    // activation.
    levels_unlocked = unlocked_level_of_mode(engine().prefs(), mode, levels_unlocked);
    mission_selected = 0;

    for (int i = 1; i <= mission_sel_locking::levels_in_mission; ++i) {
        // With 5 unlocked and level 4 missing, 1 to 3 show open, 5 shows current, and 4 and
        // everything from 6 on show their locks.
        const bool locked = i > levels_unlocked || is_missing(i);
        SceneNode* button = entry(unlocked_levels, i);
        if (LevelUnlockHandler* level =
                button ? button->get_script<LevelUnlockHandler>() : nullptr) {
            const std::string number = std::to_string(i);
            set_number(level->currentNumText, number);
            set_number(level->openNumText, number);
            set_number(level->lockNumText, number);
        }
        if (button) {
            if (locked) {
                button->set_active(false);
            } else {
                LevelUnlockHandler* level = button->get_script<LevelUnlockHandler>();
                if (level) {
                    level->levelNo = i;
                    show(level->openLvl, i != levels_unlocked);
                    show(level->currentLvl, i == levels_unlocked);
                }
                button->set_active(true);
            }
        }
        if (SceneNode* lock = entry(locked_levels, i)) lock->set_active(locked);
    }
    focus_current_level();
    click_on_main_camera();
}

// The keys start on the level the player is up to (the newest open one), so Enter plays it.
void level_selection_locking::focus_current_level() {
    auto* keys = node().get_script<ModalPanel>();
    if (!keys) return;
    // Steps down past missing levels: with 5 unlocked but 5 missing, level 4 gets the focus. A
    // saved value of 40 starts at 27. If no button fits, the panel's main button is left as it
    // was.
    for (int i = std::min(levels_unlocked, mission_sel_locking::levels_in_mission); i >= 1; --i) {
        SceneNode* button = entry(unlocked_levels, i);
        Button* press = button && button->active_self() ? button->get_script<Button>() : nullptr;
        if (!press) continue;
        keys->main_button = press;
        keys->set_focus(press);
        return;
    }
}

}  // namespace vk
