/*
 * Holds the current output and the voice counter, which is raised before use, so ids start at 1
 * and differ from a fresh voice's 0.
 */
#include "engine/audio/audio_output.h"

namespace vk {

namespace {

AudioOutput g_silence;
AudioOutput* g_output = &g_silence;
VoiceId g_last_voice = 0;

}  // namespace

AudioOutput& audio_output() {
    return *g_output;
}

void set_audio_output(AudioOutput* output) {
    g_output = output ? output : &g_silence;
}

VoiceId next_voice_id() {
    return ++g_last_voice;
}

}  // namespace vk
