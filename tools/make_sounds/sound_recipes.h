// The game's sounds, made from code: beeps, jingles, noise bursts, the engine hum and the race
// music. data/sounds/*.wav are exactly what make_all_sounds() gives, written by make_sounds; a
// test makes them again and compares, so a changed recipe means regenerated files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vk::sounds {

inline constexpr int kSoundRate = 22050;  // mono, 16-bit: small files, enough for effects

struct GeneratedSound {
    std::string name;              // the file is <name>.wav
    std::vector<int16_t> samples;  // mono at kSoundRate
};

std::vector<GeneratedSound> make_all_sounds();

// A canonical 44-byte-header PCM WAV file: mono, 16-bit, little-endian.
std::vector<uint8_t> encode_wav(std::span<const int16_t> samples, int rate);

}  // namespace vk::sounds
