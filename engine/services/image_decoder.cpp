/*
 * Wraps the subclass's decode_bytes() in checks on both sides: the encoded size before it, the
 * picture's dimensions and buffer length after it. A result is ok only when the picture is within
 * the limits and its buffer matches its dimensions.
 */
#include "engine/services/image_decoder.h"

namespace vk {

ImageResult ImageDecoder::decode(std::span<const uint8_t> bytes, const ImageLimits& limits) const {
    if (bytes.empty()) return ImageResult::failure("no image data");
    if (bytes.size() > limits.max_bytes)
        return ImageResult::failure("image data is " + std::to_string(bytes.size()) +
                                    " bytes, more than the cap of " +
                                    std::to_string(limits.max_bytes));
    ImageResult result = decode_bytes(bytes, limits);
    if (!result.ok) {
        if (result.error.empty()) result.error = "image could not be decoded";
        // Drops whatever pixels the decoder left, so a failure carries no partial picture.
        result.image = {};
        return result;
    }
    const DecodedImage& image = result.image;
    // Must precede the size calculation, where a negative dimension cast to size_t would become
    // huge.
    if (image.empty()) return ImageResult::failure("decoded image has no pixels");
    if (image.width > limits.max_width || image.height > limits.max_height)
        return ImageResult::failure("image is " + std::to_string(image.width) + "x" +
                                    std::to_string(image.height) + ", larger than " +
                                    std::to_string(limits.max_width) + "x" +
                                    std::to_string(limits.max_height));
    // Widened before multiplying, since caller-set limits could let an int product overflow. At
    // the default limits the largest picture needs 4096 * 4096 * 4 = 67,108,864 bytes.
    const size_t expected =
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4u;
    if (image.rgba.size() != expected)
        return ImageResult::failure("decoded pixel data does not match the image size");
    return result;
}

}  // namespace vk
