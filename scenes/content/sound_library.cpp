/*
 * Maps a sound's name to its WAV path and reads that file, either to make one clip or to list the
 * game sounds that fail. Both routes use the same path rule and reader, so a file the check lists
 * is one that loads as a silent clip.
 */
#include "scenes/content/sound_library.h"

#include <system_error>

#include "engine/log.h"
#include "scenes/content/wav_header.h"

namespace vk {

std::filesystem::path sound_file_path(const std::filesystem::path& data_dir,
                                      std::string_view name) {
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

std::vector<ContentProblem> check_sound_files(const std::filesystem::path& data_dir) {
    std::vector<ContentProblem> problems;
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a folder that cannot be
    // queried is also reported as missing. Returning here gives one problem for the folder, not 27
    // for its files.
    if (!std::filesystem::is_directory(data_dir / "sounds", error)) {
        problems.push_back({(data_dir / "sounds").generic_string(), "", "the folder is missing"});
        return problems;
    }
    for (std::string_view name : kGameSoundNames) {
        const std::filesystem::path file = sound_file_path(data_dir, name);
        const WavReadResult read = read_wav_file(file);
        if (!read.info) problems.push_back({file.generic_string(), "", read.error});
    }
    return problems;
}

}  // namespace vk
