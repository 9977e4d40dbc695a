// WAV header reading: what a sound file says about itself — its encoding and how long it plays.
// Sound files are outside input (a modder may drop any file into data/sounds), so every field is
// checked and a broken file gives a reason instead of a length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace vk {

// Sounds are short effects and loops of music; anything bigger is not one of ours.
inline constexpr uintmax_t kMaxSoundFileBytes = 32u * 1024u * 1024u;

struct WavInfo {
    int channels = 0;         // 1..8
    int sample_rate = 0;      // frames per second, 1000..384000
    int bits_per_sample = 0;  // 8, 16, 24 or 32 (32 or 64 for float samples)
    bool float_samples = false;
    uint32_t data_bytes = 0;  // the sample data, whole frames only

    double length_seconds() const;
};

struct WavReadResult {
    std::optional<WavInfo> info;
    std::string error;  // why there is no info, e.g. "no 'fmt ' chunk before the sample data"
};

// Reads the RIFF/WAVE chunks of a file whose first bytes are held in memory: all of it, or (with
// `file_bytes`, the whole file's size) enough to reach its sample data. A chunk before the samples
// that runs past the bytes held gives `needs_more`.
WavReadResult parse_wav_header(std::span<const uint8_t> bytes);
WavReadResult parse_wav_header(std::span<const uint8_t> bytes, uintmax_t file_bytes,
                               bool* needs_more);

// Reads a file's header (refusing a file over kMaxSoundFileBytes) and parses it: only the first
// bytes are read unless the chunks before the samples are long.
WavReadResult read_wav_file(const std::filesystem::path& file);

}  // namespace vk
