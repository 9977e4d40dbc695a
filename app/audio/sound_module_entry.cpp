// The window module's sound: the mixer's output, for the program to plug into the audio model.
#include "app/audio/mixer_audio_output.h"
#include "app/window_module.h"

namespace vk {

std::unique_ptr<AudioOutput> open_sound_output(std::string* why_not) {
    return open_mixer_audio_output(why_not);
}

}  // namespace vk
