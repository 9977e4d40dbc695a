/*
 * Builds shared, read-only clips; the length check comes first because its log line still needs
 * the name, which the return then moves into the clip.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/log.h"

namespace vk {

AudioClipPtr make_audio_clip(std::string name, float length_seconds, std::string file_path) {
    if (!std::isfinite(length_seconds) || length_seconds < 0.0f) {
        Log::error("audio clip '" + name + "': length " + std::to_string(length_seconds) +
                   " refused; using 0");
        length_seconds = 0.0f;
    }
    return std::make_shared<const AudioClip>(
        AudioClip{std::move(name), length_seconds, std::move(file_path)});
}

}  // namespace vk
