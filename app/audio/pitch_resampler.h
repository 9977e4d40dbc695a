// The engine sound's pitch. SDL2_mixer plays a chunk at one fixed rate, so a voice whose pitch
// follows the car speed is played through a channel effect that reads the chunk itself at its own
// rate: a read position in source frames that moves `pitch` frames per output frame, with linear
// interpolation between neighbouring frames. This file is that arithmetic and nothing else, so it
// can be checked on known buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vk {

inline constexpr float kMinVoicePitch = 0.5f;
inline constexpr float kMaxVoicePitch = 2.5f;

// The pitch the effect plays: clamped to kMinVoicePitch..kMaxVoicePitch; NaN plays at 1.
float clamp_voice_pitch(float pitch);

struct ResampleCursor {
    double position = 0.0;     // in source frames; for a loop always inside 0..frames
    bool reached_end = false;  // a voice that does not loop has played its last frame
};

// Fills `out` (interleaved frames of `channels` samples) from `source` (the same layout), starting
// at cursor.position and moving clamp_voice_pitch(pitch) source frames per output frame. A loop
// wraps, and interpolates across the seam into its first frame so it stays seamless. A voice
// that does not loop writes silence once past its last frame and sets reached_end. A partial frame
// at the end of `out` is silenced.
void resample_linear(std::span<const int16_t> source, int channels, float pitch, bool loop,
                     ResampleCursor& cursor, std::span<int16_t> out);

}  // namespace vk
