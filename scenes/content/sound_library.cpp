/*
 * Turns a sound name into a path under the data folder and a clip whose length comes from the WAV
 * header; a failed read is logged and still yields a clip.
 */
#include "scenes/content/sound_library.h"

#include "scenes/content/wav_header.h"
#include "engine/log.h"

namespace vk {

std::filesystem::path sound_file_path(const std::filesystem::path& data_dir,
                                      std::string_view name) {
    // The extension is added here, so names are passed without one.
    return data_dir / "sounds" / (std::string(name) + ".wav");
}

AudioClipPtr load_sound_clip(const std::filesystem::path& data_dir, const std::string& name) {
    const std::filesystem::path file = sound_file_path(data_dir, name);
    const WavReadResult read = read_wav_file(file);
    if (!read.info) {
        Log::warning("sound '" + name + "': " + file.string() + ": " + read.error +
                     "; it stays silent");
        return make_audio_clip(name, 0.0f);
    }
    return make_audio_clip(name, static_cast<float>(read.info->length_seconds()), file.string());
}

}  // namespace vk
