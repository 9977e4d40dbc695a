// The engine sound's resampler on known buffers: what each output frame must be at pitch 1, 2
// and 0.5, across a loop's seam, past a one-shot's end, and with stereo frames.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/audio/pitch_resampler.h"

namespace vk {
namespace {

// Each value is 100 times its frame index, so an expected sample reads directly as a source
// position: 250 means position 2.5.
const std::vector<int16_t> kRamp = {0, 100, 200, 300, 400, 500, 600, 700};

TEST(PitchResampler, MapsAKnownBufferAtEachPitch) {
    struct Case {
        const char* what;
        float pitch;
        bool loop;
        double start;
        size_t out_frames;
        std::vector<int16_t> expected;
        // Set once the position reaches the buffer's length, even if no output frame was silent:
        // eight frames at pitch 1 go from 0 to 8, the length of the ramp. The looping cases expect
        // false because they wrap instead.
        bool reached_end;
    };
    // The seam case reads positions 7, 7.5, 0 and 0.5; at 7.5 the neighbours are 700 and the
    // loop's first frame, 0, giving 350. Without a loop there is no next frame at 7.5, so 700 is
    // held, and silence starts at 8.
    const Case cases[] = {
        {"pitch 1 copies", 1.0f, false, 0.0, 8, {0, 100, 200, 300, 400, 500, 600, 700}, true},
        {"pitch 2 takes every other frame", 2.0f, false, 0.0, 4, {0, 200, 400, 600}, true},
        {"pitch 0.5 blends halfway",
         0.5f,
         false,
         0.0,
         8,
         {0, 50, 100, 150, 200, 250, 300, 350},
         false},
        {"a loop wraps at pitch 1", 1.0f, true, 6.0, 4, {600, 700, 0, 100}, false},
        {"a loop blends across its seam", 0.5f, true, 7.0, 4, {700, 350, 0, 50}, false},
        {"a loop wraps at pitch 2", 2.0f, true, 4.0, 4, {400, 600, 0, 200}, false},
        {"past a one-shot's end is silence", 2.0f, false, 0.0, 6, {0, 200, 400, 600, 0, 0}, true},
        {"a one-shot holds its last frame", 0.5f, false, 6.0, 6, {600, 650, 700, 700, 0, 0}, true},
        {"pitch above 2.5 plays at 2.5", 9.0f, false, 0.0, 3, {0, 250, 500}, false},
        {"pitch below 0.5 plays at 0.5", 0.1f, false, 0.0, 3, {0, 50, 100}, false},
        {"NaN pitch plays at 1", NAN, false, 0.0, 3, {0, 100, 200}, false},
        {"a broken start position starts at 0", 1.0f, false, -3.0, 2, {0, 100}, false},
    };
    for (const Case& c : cases) {
        ResampleCursor cursor{c.start, false};
        // No case expects 12345, so a frame the resampler fails to write, silence included, shows
        // up as a mismatch.
        std::vector<int16_t> out(c.out_frames, 12345);
        resample_linear(kRamp, 1, c.pitch, c.loop, cursor, out);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(cursor.reached_end, c.reached_end) << c.what;
    }
}

TEST(PitchResampler, BlendsEachChannelOfAStereoFrameOnItsOwn) {
    const std::vector<int16_t> stereo = {0, -1000, 100, -2000, 200, -3000};
    ResampleCursor cursor;
    // Eight samples are four stereo frames, read at positions 0, 0.5, 1 and 1.5.
    std::vector<int16_t> out(8);
    resample_linear(stereo, 2, 0.5f, false, cursor, out);
    EXPECT_EQ(out, (std::vector<int16_t>{0, -1000, 50, -1500, 100, -2000, 150, -2500}));
}

TEST(PitchResampler, ConsecutiveBuffersContinueWhereTheLastStopped) {
    // The mixer asks for the sound in pieces; the pieces must join into one run.
    std::vector<int16_t> whole(12);
    ResampleCursor whole_cursor;
    resample_linear(kRamp, 1, 0.75f, true, whole_cursor, whole);

    std::vector<int16_t> pieces;
    ResampleCursor cursor;
    // The sizes add up to the 12 frames of the whole run. The first piece stops at 3.75, so the
    // cursor must carry the fraction, and the last one crosses the seam, from 6 to 9, which wraps
    // to 1.
    for (size_t size : {5, 3, 4}) {
        std::vector<int16_t> piece(size);
        resample_linear(kRamp, 1, 0.75f, true, cursor, piece);
        pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(pieces, whole);
    EXPECT_DOUBLE_EQ(cursor.position, whole_cursor.position);
}

TEST(PitchResampler, NothingToReadGivesSilence) {
    ResampleCursor cursor;
    std::vector<int16_t> out(4, 7);
    // Looping is on, yet an empty source has no length to wrap by, so the end is reported anyway.
    resample_linear({}, 1, 1.0f, true, cursor, out);
    EXPECT_EQ(out, std::vector<int16_t>(4, 0));
    EXPECT_TRUE(cursor.reached_end);

    // A half frame at the end of the output is silenced rather than left as it was.
    ResampleCursor stereo_cursor;
    std::vector<int16_t> odd(3, 7);
    resample_linear(std::vector<int16_t>{10, 20, 30, 40}, 2, 1.0f, false, stereo_cursor, odd);
    EXPECT_EQ(odd, (std::vector<int16_t>{10, 20, 0}));
}

}  // namespace
}  // namespace vk
