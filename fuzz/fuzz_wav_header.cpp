// Sound files are outside input: any bytes give a WAV header or a reason, never a crash, and a
// header that reads is one the file can back up.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "scenes/content/wav_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vk::WavReadResult read = vk::parse_wav_header(std::span<const uint8_t>(data, size));
    if (!read.info) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    const double length = read.info->length_seconds();
    if (!std::isfinite(length) || length <= 0.0 || read.info->data_bytes > size) std::abort();
    return 0;
}
