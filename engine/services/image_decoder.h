// ImageDecoder: turns downloaded or bundled image bytes (JPEG, PNG) into RGBA pixels.
//
// The bytes are outside input. decode() refuses empty or oversized input before the decoder sees
// it, passes the caps on so the decoder can refuse a huge picture from its header alone, and
// checks what comes back, so a failure is always a clear error and never a half-filled image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vk {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

    bool empty() const { return width <= 0 || height <= 0; }
};

struct ImageLimits {
    int max_width = 4096;
    int max_height = 4096;
    size_t max_bytes = 16u << 20;  // of encoded input
};

struct ImageResult {
    bool ok = false;
    DecodedImage image;        // empty unless ok
    std::string error;  // why decoding failed; empty when ok

    static ImageResult success(DecodedImage image) { return {true, std::move(image), {}}; }
    static ImageResult failure(std::string why) { return {false, {}, std::move(why)}; }
};

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;

    ImageResult decode(std::span<const uint8_t> bytes, const ImageLimits& limits = {}) const;

protected:
    // The decoding itself; must refuse pictures over limits.max_width / max_height before
    // allocating their pixels.
    virtual ImageResult decode_bytes(std::span<const uint8_t> bytes,
                                     const ImageLimits& limits) const = 0;
};

}  // namespace vk
