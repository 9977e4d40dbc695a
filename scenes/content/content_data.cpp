/*
 * Looks content up: a tag among the zone tags, a level by its mode and number.
 */
#include "scenes/content/content_data.h"

namespace vk {

bool is_zone_tag(std::string_view tag) {
    for (std::string_view zone : kZoneTags)
        if (tag == zone) return true;
    return false;
}

const LevelData* Content::level(int mode, int number) const {
    // Keeps the index inside the four slots.
    if (mode < 1 || mode > kLevelModes) return nullptr;
    const auto found = levels[mode].find(number);
    return found == levels[mode].end() ? nullptr : &found->second;
}

}  // namespace vk
