#include "race/saved_volumes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "race/game_manager.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

void follow(const PrefStore& prefs, std::string_view key, float& volume) {
    const std::optional<PrefValue> saved = prefs.read(key);
    if (!saved) return;
    float value = 0.0f;
    if (const float* as_float = std::get_if<float>(&*saved))
        value = *as_float;
    else if (const int* as_int = std::get_if<int>(&*saved))
        value = static_cast<float>(*as_int);
    else
        return;
    if (!std::isfinite(value)) return;
    volume = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void follow_saved_volumes(const PrefStore& prefs) {
    follow(prefs, keys::sound_value, GameManager1::sound_volume);
    follow(prefs, keys::music_value, GameManager1::music_volume);
}

}  // namespace vk
