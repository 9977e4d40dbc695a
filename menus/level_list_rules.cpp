/*
 * Reads saved progress for the level lists and sends their click; nothing is kept here between
 * calls.
 */
#include "menus/level_list_rules.h"

#include "engine/messages.h"
#include "engine/render/camera.h"
#include "engine/scene_node.h"
#include "engine/services/pref_store.h"
#include "state/saved_keys.h"

namespace vk {

int unlocked_level_of_mode(PrefStore& prefs, int mode, int kept) {
    const std::string_view key = unlock_key_of_mode(mode);
    return key.empty() ? kept : read_unlocked_level(prefs, key);
}

void click_on_main_camera() {
    if (Camera* camera = Camera::main()) send_message(&camera->node(), "Click");
}

}  // namespace vk

namespace vk {

// The level is the index itself: in "305", level 0 has 3 stars and level 2 has 5, while level 3 or
// -1 gives 0.
int stars_of_level(std::string_view stars, int level) {
    if (level < 0 || static_cast<size_t>(level) >= stars.size()) return 0;
    const char c = stars[static_cast<size_t>(level)];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace vk
