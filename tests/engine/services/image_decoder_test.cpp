// The ImageDecoder guards every decoder gets: input caps before decoding, and a check of what the
// decoder hands back, so a bad download is a clear error and never a broken image.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/image_decoder.h"

namespace vk {
namespace {

// Answers with whatever the test put in `answer`, and counts its calls.
class ScriptedDecoder : public ImageDecoder {
public:
    // Mutable because decode_bytes() is const and still has to count.
    mutable int calls = 0;
    ImageResult answer;

protected:
    ImageResult decode_bytes(std::span<const uint8_t>, const ImageLimits&) const override {
        ++calls;
        return answer;
    }
};

// Four bytes per pixel, so solid(4, 4) holds 64 bytes. The cast makes the whole product size_t
// instead of int.
DecodedImage solid(int width, int height) {
    return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255)};
}

TEST(ServicesImageDecoder, BadInputAndBadOutputBecomeClearErrors) {
    struct Case {
        const char* name;
        size_t input_bytes;
        ImageResult answer;
        bool decoder_called;
        bool ok;
    };
    DecodedImage short_pixels = solid(4, 4);
    // Leaves 10 of the 64 bytes that a 4×4 image needs, while width and height still claim 4×4.
    short_pixels.rgba.resize(10);
    // decoder_called tells the two guards apart: empty input and 2000 bytes against a cap of 1000
    // must be refused before decoding, the other failures only after it. The sizes of 1025 are one
    // past the limit of 1024.
    const Case cases[] = {
        {"good", 64, ImageResult::success(solid(512, 512)), true, true},
        {"empty_input", 0, ImageResult::success(solid(1, 1)), false, false},
        {"over_the_byte_cap", 2000, ImageResult::success(solid(1, 1)), false, false},
        {"decoder_failed", 64, ImageResult::failure("not a JPEG"), true, false},
        {"decoder_failed_without_saying_why", 64, {false, solid(2, 2), {}}, true, false},
        {"no_pixels", 64, ImageResult::success({}), true, false},
        {"negative_size", 64, ImageResult::success({-4, 4, {}}), true, false},
        {"too_wide", 64, ImageResult::success(solid(1025, 1)), true, false},
        {"too_tall", 64, ImageResult::success(solid(1, 1025)), true, false},
        {"pixels_do_not_match_size", 64, ImageResult::success(short_pixels), true, false},
    };
    const ImageLimits limits{.max_width = 1024, .max_height = 1024, .max_bytes = 1000};
    for (const Case& c : cases) {
        // A new decoder for each case, so calls starts from zero.
        ScriptedDecoder decoder;
        decoder.answer = c.answer;
        // Only the number of bytes matters, since ScriptedDecoder never looks at them.
        const std::vector<uint8_t> bytes(c.input_bytes, 0xFF);
        const ImageResult result = decoder.decode(bytes, limits);
        EXPECT_EQ(decoder.calls, c.decoder_called ? 1 : 0) << c.name;
        EXPECT_EQ(result.ok, c.ok) << c.name;
        if (c.ok) {
            EXPECT_TRUE(result.error.empty()) << c.name;
            EXPECT_EQ(result.image.width, 512) << c.name;
        } else {
            // Holds even for the decoder that failed with an empty error and a filled 2×2 image:
            // the caller still gets a reason, and the leftover pixels are dropped.
            EXPECT_FALSE(result.error.empty()) << c.name;
            EXPECT_TRUE(result.image.empty()) << c.name;
            EXPECT_TRUE(result.image.rgba.empty()) << c.name;
        }
    }
}

}  // namespace
}  // namespace vk
