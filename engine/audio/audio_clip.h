// AudioClip: one sound the game can play — its name, its length, and where the app finds its
// samples. The model only needs the length (to know when a sound has ended); the app's audio
// output loads the file.
#pragma once

#include <memory>
#include <string>

namespace vk {

struct AudioClip {
    std::string name;
    float length = 0.0f;    // seconds at pitch 1; never NaN or negative (see make_audio_clip)
    std::string file_path;  // "" for a clip without samples (tests, silent stand-ins)
};

// Sources share clips; a clip lives as long as anything still refers to it.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A NaN, infinite or negative length (a broken sound file's header) becomes 0 with a log line, so
// such a clip ends at once instead of playing for ever.
AudioClipPtr make_audio_clip(std::string name, float length_seconds, std::string file_path = "");

}  // namespace vk
