/*
 * Plays interleaved 16-bit samples at a changed speed by stepping a fractional read position
 * through the source. The caller keeps the cursor between calls: each call starts at its position
 * and stores the new one, so consecutive buffers join up. reached_end is set here but not cleared,
 * so replaying a source needs a fresh cursor.
 */
#include "app/audio/pitch_resampler.h"

#include <algorithm>
#include <cmath>

namespace vk {

float clamp_voice_pitch(float pitch) {
    // std::clamp compares, and comparisons with NaN are false, so NaN would pass through it
    // unchanged.
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, kMinVoicePitch, kMaxVoicePitch);
}

void resample_linear(std::span<const int16_t> source, int channels, float pitch, bool loop,
                     ResampleCursor& cursor, std::span<int16_t> out) {
    // Zeroed first because the early returns, the break past the end and a trailing partial frame
    // leave samples unwritten.
    std::fill(out.begin(), out.end(), int16_t{0});
    if (channels <= 0) return;
    const size_t width = static_cast<size_t>(channels);
    const size_t frames = source.size() / width;
    const size_t out_frames = out.size() / width;
    if (frames == 0) {
        cursor.reached_end = true;
        return;
    }
    const double step = clamp_voice_pitch(pitch);
    const double length = static_cast<double>(frames);
    double position = cursor.position;
    // Converting a negative or non-finite position to size_t below would be undefined, so such a
    // cursor restarts at 0.
    if (!std::isfinite(position) || position < 0.0) position = 0.0;
    if (loop) position = std::fmod(position, length);

    for (size_t frame = 0; frame < out_frames; ++frame) {
        if (position >= length) {
            // Past the end of a one-shot: the rest stays silent.
            cursor.reached_end = true;
            break;
        }
        // Position 2.25 reads frame 2 with blend 0.25, a quarter of the way towards frame 3.
        const size_t here = static_cast<size_t>(position);
        const double blend = position - static_cast<double>(here);
        // The last frame of a one-shot has no neighbour: it is held rather than blended.
        size_t next = here + 1;
        if (next >= frames) next = loop ? 0 : here;
        for (size_t c = 0; c < width; ++c) {
            const double a = source[here * width + c];
            const double b = source[next * width + c];
            const double value = std::round(a + (b - a) * blend);
            out[frame * width + c] = static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
        }
        position += step;
        // A single step can pass a very short loop more than once: one frame at pitch 2.5 goes
        // from 0 to 2.5, which fmod brings back to 0.5.
        if (loop && position >= length) position = std::fmod(position, length);
    }
    // Lets a one-shot whose last frame exactly fills the buffer report its end in this call, not
    // the next.
    if (!loop && position >= length) cursor.reached_end = true;
    cursor.position = position;
}

}  // namespace vk
