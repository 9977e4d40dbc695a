/*
 * Turns the first bytes of a sound file into a WavInfo, or into the reason why it cannot.
 * read_wav_file hands a growing part of the file to parse_wav_header, which walks the chunks from
 * byte 12, has read_format check and store the encoding, and stops at the sample data, whose size
 * it takes without needing the samples in memory. A chunk body lying past the held bytes is
 * reported through needs_more, and only that answer leads to a larger read.
 */
#include "scenes/content/wav_header.h"

#include <algorithm>

#include <fstream>
#include <system_error>
#include <vector>

namespace vk {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian: bytes 0x44 0xAC give 0xAC44, or 44100. Neither this nor read_u32
// checks its range, so the caller must first know that the bytes are there.
uint16_t read_u16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would land in the sign bit.
uint32_t read_u32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

bool has_tag(std::span<const uint8_t> bytes, size_t at, const char (&tag)[5]) {
    for (size_t i = 0; i < 4; ++i)
        if (bytes[at + i] != static_cast<uint8_t>(tag[i])) return false;
    return true;
}

WavReadResult fail(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

// The 'fmt ' chunk's body: encoding, channels, rate, sample size, all checked against each other.
std::optional<std::string> read_format(std::span<const uint8_t> body, WavInfo& info) {
    if (body.size() < 16)
        return "'fmt ' chunk is " + std::to_string(body.size()) + " bytes, needs 16";
    uint16_t format = read_u16(body, 0);
    const uint16_t channels = read_u16(body, 2);
    const uint32_t rate = read_u32(body, 4);
    const uint16_t block_align = read_u16(body, 12);
    const uint16_t bits = read_u16(body, 14);
    if (format == kFormatExtensible) {
        // The real encoding is the first two bytes of the sub-format GUID.
        if (body.size() < 40)
            return "extensible 'fmt ' chunk is " + std::to_string(body.size()) + " bytes, needs 40";
        format = read_u16(body, 24);
    }
    if (format != kFormatPcm && format != kFormatFloat)
        return "encoding " + std::to_string(format) + " is not PCM or float";
    if (channels < 1 || channels > 8)
        return std::to_string(channels) + " channels (1 to 8 allowed)";
    if (rate < 1000 || rate > 384000)
        return "sample rate " + std::to_string(rate) + " Hz (1000 to 384000 allowed)";
    const bool bits_ok = format == kFormatFloat
                             ? (bits == 32 || bits == 64)
                             : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bits_ok) return std::to_string(bits) + " bits per sample is not supported";
    // Stereo 16-bit must give 2 * 2 = 4. The allowed channels and sample sizes also keep a frame
    // between 1 and 64 bytes, which the modulus in parse_wav_header depends on.
    if (block_align != channels * (bits / 8))
        return "block size " + std::to_string(block_align) + " does not match " +
               std::to_string(channels) + " channels of " + std::to_string(bits) + " bits";
    info.channels = channels;
    info.sample_rate = static_cast<int>(rate);
    info.bits_per_sample = bits;
    info.float_samples = format == kFormatFloat;
    return std::nullopt;
}

}  // namespace

double WavInfo::length_seconds() const {
    const int frame_bytes = channels * (bits_per_sample / 8);
    if (frame_bytes <= 0 || sample_rate <= 0) return 0.0;
    // 176400 bytes of 16-bit stereo at 44100 Hz are 44100 frames, so 1.0 second. Frames are
    // counted by whole-number division; the cast makes the division by the rate a fractional one.
    return static_cast<double>(data_bytes / static_cast<uint32_t>(frame_bytes)) / sample_rate;
}

// With the file size equal to the bytes held, a chunk too long for memory is already too long for
// the file, so needs_more has no use here.
WavReadResult parse_wav_header(std::span<const uint8_t> bytes) {
    return parse_wav_header(bytes, bytes.size(), nullptr);
}

WavReadResult parse_wav_header(std::span<const uint8_t> bytes, uintmax_t file_bytes,
                               bool* needs_more) {
    if (needs_more) *needs_more = false;
    // Keeps `file_bytes - body` below from wrapping: body never passes the end of `bytes`, which
    // now never passes file_bytes.
    if (file_bytes < bytes.size()) file_bytes = bytes.size();
    if (bytes.size() < 12)
        return fail("file is " + std::to_string(bytes.size()) + " bytes, too short for RIFF");
    if (!has_tag(bytes, 0, "RIFF")) return fail("not a RIFF file");
    if (!has_tag(bytes, 8, "WAVE")) return fail("RIFF file is not WAVE");

    WavInfo info;
    bool have_format = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = read_u32(bytes, at + 4);
        const size_t body = at + 8;
        const uintmax_t left = file_bytes - body;  // in the file, not only in the bytes held
        // Tested before the check against the bytes held, since the samples may lie outside them;
        // only the file's size must cover them.
        if (has_tag(bytes, at, "data")) {
            // The frame size comes from the format; without it the modulus below would divide by
            // zero.
            if (!have_format) return fail("no 'fmt ' chunk before the sample data");
            if (size > left)
                return fail("data chunk claims " + std::to_string(size) + " bytes, file holds " +
                            std::to_string(left));
            const uint32_t frame_bytes =
                static_cast<uint32_t>(info.channels * (info.bits_per_sample / 8));
            // A partial last frame is dropped: 1003 bytes at 4 a frame become 1000.
            info.data_bytes = size - size % frame_bytes;
            if (info.data_bytes == 0) return fail("data chunk holds no whole frame");
            return {info, ""};
        }
        if (size > left)
            return fail("chunk at byte " + std::to_string(at) + " claims " + std::to_string(size) +
                        " bytes, file holds " + std::to_string(left));
        // Past this check the whole body is in memory, so the subspan below stays in range.
        if (size > bytes.size() - body) {
            // In the file, but past the bytes read: the caller reads the whole file.
            if (needs_more) *needs_more = true;
            return fail("chunk at byte " + std::to_string(at) + " runs past the bytes read");
        }
        if (has_tag(bytes, at, "fmt ")) {
            if (have_format) return fail("two 'fmt ' chunks");
            if (auto problem = read_format(bytes.subspan(body, size), info)) return fail(*problem);
            have_format = true;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    return fail(have_format ? "no data chunk" : "no 'fmt ' chunk");
}

WavReadResult read_wav_file(const std::filesystem::path& file) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return fail("cannot read: " + error.message());
    if (size > kMaxSoundFileBytes)
        return fail("file is " + std::to_string(size) + " bytes, more than a sound may be");
    // The header and the chunks before the samples sit at the start: a music file need not be read
    // whole only to learn its length. Most headers fit the first few KiB; long chunks before the
    // samples take a second, larger read, then the whole file.
    constexpr uintmax_t kHeaderBytes[] = {4 * 1024, 64 * 1024};
    std::ifstream in(file, std::ios::binary);
    // A 10 KiB file is read as 4 KiB, then in full, as the second limit exceeds its size. The loop
    // ends by the third pass at the latest, where wanted equals size.
    for (int attempt = 0;; ++attempt) {
        const uintmax_t wanted = attempt < 2 ? std::min(size, kHeaderBytes[attempt]) : size;
        std::vector<uint8_t> bytes(static_cast<size_t>(wanted));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(wanted)))
            return fail("cannot read the file");
        bool needs_more = false;
        WavReadResult result = parse_wav_header(bytes, size, &needs_more);
        if (!needs_more || wanted == size) return result;
    }
}

}  // namespace vk
