// WAV headers: what a good file reports, and a clear reason for every kind of broken one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include <unistd.h>

#include "scenes/content/wav_header.h"

namespace vk {
namespace {

// A WAV file built field by field, so each case breaks exactly one thing.
struct WavBytes {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t block_align = 2;
    uint16_t bits = 16;
    uint32_t fmt_size = 16;
    uint32_t data_frames = 2205;              // 0.1 s
    std::optional<uint32_t> data_size_field;  // what the header claims, if not the truth
    bool fmt_before_data = true;
    std::vector<uint8_t> chunk_before_fmt;  // a whole extra chunk, header and all

    // Writes the RIFF header in bytes 0 to 11, then any extra chunk, then 'fmt ' and the samples
    // in the chosen order. With the defaults 'fmt ' starts at 12, the data chunk at 36 and the
    // samples at 44, 4454 bytes in all; the cuts and the copied chunk in the tests below rely on
    // these offsets.
    std::vector<uint8_t> build() const {
        std::vector<uint8_t> out;
        auto u16 = [&](uint16_t v) {
            out.push_back(v & 0xFF);
            out.push_back(v >> 8);
        };
        // WAV numbers are little-endian, least significant byte first: 22050 is 0x5622 and is
        // written as 22 56 00 00.
        auto u32 = [&](uint32_t v) {
            for (int s = 0; s < 32; s += 8)
                out.push_back((v >> s) & 0xFF);
        };
        auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
        auto fmt = [&] {
            tag("fmt ");
            u32(fmt_size);
            u16(format);
            u16(channels);
            u32(rate);
            u32(rate * block_align);
            u16(block_align);
            u16(bits);
            // Sizes above 16 are filled up with zeros. A size below 16 changes only the claim: all
            // sixteen bytes of fields are still written.
            for (uint32_t i = 16; i < fmt_size; ++i)
                out.push_back(0);
        };
        // The bytes written follow data_frames and block_align, 2205 * 2 = 4410 by default,
        // whatever data_size_field claims. A case can therefore claim more or less than the file
        // holds.
        const uint32_t data_bytes = data_frames * block_align;
        auto data = [&] {
            tag("data");
            u32(data_size_field.value_or(data_bytes));
            out.insert(out.end(), data_bytes, 0);
        };
        tag("RIFF");
        u32(0);  // readers ignore the RIFF size; so do we
        tag("WAVE");
        // Copied in as it stands, so the case must supply the chunk's size and, after an odd size,
        // its pad byte.
        out.insert(out.end(), chunk_before_fmt.begin(), chunk_before_fmt.end());
        if (fmt_before_data) {
            fmt();
            data();
        } else {
            data();
            fmt();
        }
        return out;
    }
};

TEST(WavHeader, GoodFilesReportTheirLength) {
    struct Case {
        const char* what;
        std::function<void(WavBytes&)> change;
        int channels;
        double seconds;
    };
    // Seconds are whole frames over the rate. Stereo doubles the bytes of a frame but not the
    // frames, so it stays at 2205 / 22050 = 0.1; the 8-bit file plays as many frames at half the
    // rate, 0.2. The half frame case claims 4409 bytes, which at 2 a frame leaves 2204 whole ones.
    const Case cases[] = {
        {"mono 16-bit", [](WavBytes&) {}, 1, 0.1},
        {"stereo 16-bit", [](WavBytes& w) { w.channels = 2, w.block_align = 4; }, 2, 0.1},
        {"8-bit at 11025 Hz", [](WavBytes& w) { w.bits = 8, w.block_align = 1, w.rate = 11025; }, 1,
         0.2},
        {"32-bit float", [](WavBytes& w) { w.format = 3, w.bits = 32, w.block_align = 4; }, 1, 0.1},
        {"an odd-sized chunk before 'fmt ' is skipped with its pad byte",
         [](WavBytes& w) {
             // The size of 3 counts the three letters but not the zero after them, since RIFF
             // chunks are padded to an even length. A reader that skipped 11 bytes instead of 12
             // would look for 'fmt ' one byte early.
             w.chunk_before_fmt = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
         },
         1, 0.1},
        {"a trailing half frame is not counted",
         [](WavBytes& w) { w.data_size_field = 2205 * 2 - 1; }, 1, 2204.0 / 22050},
    };
    for (const Case& c : cases) {
        WavBytes wav;
        c.change(wav);
        const WavReadResult read = parse_wav_header(wav.build());
        ASSERT_TRUE(read.info) << c.what << ": " << read.error;
        EXPECT_EQ(read.info->channels, c.channels) << c.what;
        EXPECT_NEAR(read.info->length_seconds(), c.seconds, 1e-9) << c.what;
    }
}

TEST(WavHeader, BrokenHeadersGiveAReason) {
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> bytes;
        const char* reason;  // part of the error
    };
    // Returns a function that makes the bytes when the case runs. It captures change by value
    // because the parameter is gone once this lambda returns.
    auto with = [](std::function<void(WavBytes&)> change) {
        return [change] {
            WavBytes wav;
            change(wav);
            return wav.build();
        };
    };
    auto cut = [](size_t keep) {
        return [keep] {
            std::vector<uint8_t> bytes = WavBytes{}.build();
            bytes.resize(keep);
            return bytes;
        };
    };
    // The cuts follow from the default file's offsets. At 30, the fields of 'fmt ' start at 20, so
    // 10 bytes are left; at 100, the samples start at 44, so 56 are left; 36 ends right behind
    // 'fmt '. The case with 40 channels also sets a block size of 80, 2 bytes for each, so that
    // only the count is wrong.
    const Case cases[] = {
        {"empty file", [] { return std::vector<uint8_t>{}; }, "too short for RIFF"},
        {"text file",
         [] {
             // Twelve bytes, as long as a RIFF header, so the length is enough and the tag is what
             // fails.
             return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ',
                                         'w', 'o', 'r', 'l', 'd', '!'};
         },
         "not a RIFF file"},
        {"RIFF but not WAVE",
         [] {
             std::vector<uint8_t> bytes = WavBytes{}.build();
             bytes[8] = 'A';
             return bytes;
         },
         "not WAVE"},
        {"header only", cut(12), "no 'fmt ' chunk"},
        {"cut inside 'fmt '", cut(30), "claims 16 bytes, file holds 10"},
        {"cut inside the samples", cut(100), "data chunk claims 4410 bytes, file holds 56"},
        {"no data chunk", cut(36), "no data chunk"},
        {"data before 'fmt '", with([](WavBytes& w) { w.fmt_before_data = false; }),
         "no 'fmt ' chunk before the sample data"},
        {"'fmt ' too short", with([](WavBytes& w) { w.fmt_size = 14; }), "needs 16"},
        {"compressed encoding", with([](WavBytes& w) { w.format = 2; }), "encoding 2"},
        {"extensible without its extension", with([](WavBytes& w) { w.format = 0xFFFE; }),
         "needs 40"},
        {"no channels", with([](WavBytes& w) { w.channels = 0; }), "0 channels"},
        {"too many channels", with([](WavBytes& w) { w.channels = 40, w.block_align = 80; }),
         "40 channels"},
        {"rate 0", with([](WavBytes& w) { w.rate = 0; }), "sample rate 0 Hz"},
        {"absurd rate", with([](WavBytes& w) { w.rate = 4000000; }), "sample rate 4000000 Hz"},
        {"12-bit samples", with([](WavBytes& w) { w.bits = 12; }), "12 bits per sample"},
        {"16-bit float", with([](WavBytes& w) { w.format = 3; }), "16 bits per sample"},
        {"block size mismatch", with([](WavBytes& w) { w.block_align = 3; }), "block size 3"},
        {"data size beyond the file", with([](WavBytes& w) { w.data_size_field = 0xFFFFFFFF; }),
         "claims 4294967295 bytes"},
        {"not one whole frame", with([](WavBytes& w) { w.data_size_field = 1; }), "no whole frame"},
        {"a chunk claims more than the file",
         with([](WavBytes& w) { w.chunk_before_fmt = {'L', 'I', 'S', 'T', 0xFF, 0xFF, 0, 0}; }),
         "chunk at byte 12 claims 65535 bytes"},
        {"two 'fmt ' chunks",
         [] {
             WavBytes wav;
             // fmt holds a whole good file here; its bytes 12 to 35 are the 'fmt ' chunk, 8 of
             // header and 16 of fields. Placed before the regular one, that makes two.
             std::vector<uint8_t> fmt = wav.build();
             wav.chunk_before_fmt.assign(fmt.begin() + 12, fmt.begin() + 36);
             return wav.build();
         },
         "two 'fmt ' chunks"},
    };
    for (const Case& c : cases) {
        const WavReadResult read = parse_wav_header(c.bytes());
        EXPECT_FALSE(read.info) << c.what;
        EXPECT_NE(read.error.find(c.reason), std::string::npos)
            << c.what << ": got '" << read.error << "'";
    }
}

TEST(WavHeader, FilesThatCannotBeSoundsAreRefusedBeforeReading) {
    // The process id keeps test runs at the same time out of each other's directory, which is
    // removed at the end.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vk_wav_header_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // A sparse file: the size check must come before any reading.
    const std::filesystem::path huge = dir / "huge.wav";
    { std::ofstream(huge, std::ios::binary) << "RIFF"; }
    std::filesystem::resize_file(huge, kMaxSoundFileBytes + 1);

    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "missing.wav", "cannot read"},
        {dir, "cannot read"},
        {huge, "more than a sound may be"},
    };
    for (const Case& c : cases) {
        const WavReadResult read = read_wav_file(c.file);
        EXPECT_FALSE(read.info) << c.file;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.file << ": " << read.error;
    }
    std::filesystem::remove_all(dir);
}

// Files are read from their start only as far as their samples: long music reads fast, and a file
// whose chunks before the samples are long is still read whole and right.
TEST(WavHeader, FilesReadFromTheirStartGiveTheSameAnswers) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vk_wav_prefix_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed before the path is returned, and the
    // reader finds the whole file.
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path file = dir / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file;
    };
    WavBytes long_music;
    long_music.data_frames = 22050 * 12;  // 12 s, far past the first bytes read
    WavBytes long_chunk;
    // The size 0x00020000, least significant byte first, is 131072. The next line fills the chunk
    // up to its 8 header bytes plus that many zeros; the size is even, so no pad byte is needed.
    long_chunk.chunk_before_fmt = {'L', 'I', 'S', 'T', 0x00, 0x00, 0x02, 0x00};  // 128 KiB
    long_chunk.chunk_before_fmt.resize(8 + 128 * 1024, 0);
    WavBytes claims_too_much = long_music;
    // The claim is 882000 bytes against 529200 in the file. The same samples with a true size are
    // accepted as music.wav, so the claim has to be judged by the file's size and not by how much
    // of it was read.
    claims_too_much.data_size_field = 22050 * 2 * 20;  // 20 s of samples in a 12 s file

    struct Case {
        const char* name;
        WavBytes wav;
        double seconds;  // 0: refused
    };
    const Case cases[] = {
        {"music.wav", long_music, 12.0},
        {"long_chunk.wav", long_chunk, 0.1},
        {"claims.wav", claims_too_much, 0.0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = c.wav.build();
        const WavReadResult read = read_wav_file(write(c.name, bytes));
        // The parser given all the bytes is the reference: reading from the start of the file must
        // accept and refuse the same ones.
        const WavReadResult whole = parse_wav_header(bytes);
        EXPECT_EQ(read.info.has_value(), whole.info.has_value()) << c.name << ": " << read.error;
        if (c.seconds > 0) {
            ASSERT_TRUE(read.info) << c.name << ": " << read.error;
            EXPECT_NEAR(read.info->length_seconds(), c.seconds, 1e-6) << c.name;
        } else {
            EXPECT_FALSE(read.info) << c.name;
            EXPECT_NE(read.error.find("data chunk claims"), std::string::npos) << read.error;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vk
