/*
 * Makes the freely writable volume usable as a factor; clamp alone would pass NaN on.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

namespace vk {

float AudioListener::effective_volume() {
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace vk
