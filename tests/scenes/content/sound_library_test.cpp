// The game's sounds: every one is in data/sounds, reads with a sane length, and is exactly what
// the generator makes; a missing or broken sound is one log line and a silent clip.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/log.h"
#include "scenes/content/sound_library.h"
#include "scenes/content/wav_header.h"
#include "tools/make_sounds/sound_recipes.h"

namespace vk {
namespace {

// The tests here only read from this folder; those that need spoiled sounds build their own under
// the temporary directory.
const std::filesystem::path kDataDir = VK_SOURCE_DATA_DIR;

// Counts the warnings logged since the last Log::clear(), so a test must clear the log first or it
// also counts lines left by earlier tests.
int warnings() {
    int count = 0;
    for (const LogLine& line : Log::lines())
        count += line.level == LogLevel::Warning;
    return count;
}

TEST(SoundLibrary, EveryGameSoundLoadsWithASaneLength) {
    Log::clear();
    uintmax_t total_bytes = 0;
    for (std::string_view name : kGameSoundNames) {
        const AudioClipPtr clip = load_sound_clip(kDataDir, std::string(name));
        // A clip comes back even when loading fails, so this check alone proves little; the
        // minimum length below is what tells a real sound from a silent one.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->file_path, sound_file_path(kDataDir, name).string());
        EXPECT_GE(clip->length, 0.02f) << name;
        EXPECT_LE(clip->length, 20.0f) << name;
        total_bytes += std::filesystem::file_size(clip->file_path);
    }
    EXPECT_EQ(warnings(), 0);
    // The limit is 3 MiB, 3,145,728 bytes, for the files of the whole set together.
    EXPECT_LT(total_bytes, 3u * 1024 * 1024);

    // What the game counts on: a one-second engine loop, music of 10-20 s, "go" the longest beep.
    auto length_of = [](const char* name) { return load_sound_clip(kDataDir, name)->length; };
    EXPECT_NEAR(length_of("engine_loop"), 1.0f, 0.05f);
    EXPECT_GE(length_of("music_race"), 10.0f);
    EXPECT_LE(length_of("music_race"), 20.0f);
    EXPECT_GT(length_of("go_go"), length_of("three"));
    // Exact equality of floats is meant: the countdown beeps must last equally long, not just
    // nearly so.
    EXPECT_EQ(length_of("three"), length_of("one"));
}

TEST(SoundLibrary, MissingOrBrokenSoundIsSilentWithOneLogLine) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path data_dir =
        std::filesystem::temp_directory_path() / ("vk_sound_library_" + std::to_string(getpid()));
    std::filesystem::create_directories(data_dir / "sounds");
    { std::ofstream(data_dir / "sounds" / "coin.wav") << "not a sound at all"; }

    struct Case {
        const char* name;
        const char* reason;
    };
    // One sound has no file; the other has a file whose content is plain text. Both must end in
    // the same silent clip, with different reasons in the log.
    const Case cases[] = {
        {"no_such_sound", "cannot read"},
        {"coin", "not a RIFF file"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one below covers this load alone and includes
        // lines of any level.
        Log::clear();
        const AudioClipPtr clip = load_sound_clip(data_dir, c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->length, 0.0f) << c.name;
        EXPECT_EQ(clip->file_path, "") << c.name;  // so the mixer stays quiet about it
        ASSERT_EQ(Log::lines().size(), 1u) << c.name;
        const std::string& line = Log::lines()[0].text;
        EXPECT_NE(line.find(std::string("sound '") + c.name + "'"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    std::filesystem::remove_all(data_dir);
}

// Each game sound whose file cannot play is one problem of that file; the good ones say nothing.
TEST(SoundLibrary, SoundFilesThatCannotPlayAreProblemsOfTheirFiles) {
    namespace fs = std::filesystem;
    const fs::path data_dir =
        fs::temp_directory_path() / ("vk_sound_check_" + std::to_string(getpid()));
    fs::create_directories(data_dir / "sounds");
    // Starts from a full set of good sounds, so that only the ones spoiled below can give a
    // problem.
    for (std::string_view name : kGameSoundNames)
        fs::copy_file(sound_file_path(kDataDir, name), sound_file_path(data_dir, name));
    auto bytes_of = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string good = bytes_of(sound_file_path(kDataDir, "click"));
    std::string zero_rate = good;
    // Byte 24 follows the 12-byte RIFF header, the 8-byte chunk header and two 2-byte fields,
    // given that 'fmt ' is the first chunk. The replacement is built by count because a literal of
    // zero bytes would be read as an empty string.
    zero_rate.replace(24, 4, std::string(4, '\0'));  // the 'fmt ' chunk's sample rate

    struct Case {
        const char* sound;
        std::function<void(const fs::path&)> spoil;
        const char* reason;
    };
    // Each case spoils a different sound, so the problems can be counted against the cases.
    // "garbage" is 7 bytes, too few for a RIFF header, while 64 letters are enough to be read and
    // rejected. Opening a stream without writing empties the file. Growing "hit" to one byte over
    // the limit leaves its start intact, so only its size is wrong. "fire" becomes a folder: the
    // path exists but cannot be read as a file.
    const Case cases[] = {
        {"click", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "garbage"; },
         "too short for RIFF"},
        {"coin",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(64, 'x'); },
         "not a RIFF file"},
        {"back", [](const fs::path& f) { std::ofstream(f, std::ios::binary); }, "0 bytes"},
        {"pause", [](const fs::path& f) { fs::remove(f); }, "cannot read"},
        {"exit", [&](const fs::path& f) { std::ofstream(f, std::ios::binary) << zero_rate; },
         "sample rate 0 Hz"},
        {"hit", [](const fs::path& f) { fs::resize_file(f, kMaxSoundFileBytes + 1); },
         "more than a sound may be"},
        {"fire", [](const fs::path& f) { fs::remove(f), fs::create_directory(f); }, "cannot read"},
    };
    for (const Case& c : cases)
        c.spoil(sound_file_path(data_dir, c.sound));

    const std::vector<ContentProblem> problems = check_sound_files(data_dir);
    std::string listed;
    for (const ContentProblem& p : problems)
        listed += p.message() + "\n";
    // Together with the search below this means exactly one problem for each spoiled file: there
    // are as many problems as cases, and each case finds its own under a different path.
    EXPECT_EQ(problems.size(), std::size(cases)) << listed;
    for (const Case& c : cases) {
        // Problems name files with forward slashes, so the expected path is put in that form
        // before comparing.
        const std::string file = sound_file_path(data_dir, c.sound).generic_string();
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const ContentProblem& p) {
                                    // The field must be empty because the problem belongs to the
                                    // file as a whole.
                                    return p.file == file && p.field.empty() &&
                                           p.reason.find(c.reason) != std::string::npos;
                                }))
            << c.sound << " (" << c.reason << ") in:\n"
            << listed;
    }
    EXPECT_TRUE(check_sound_files(kDataDir).empty());
    // No sounds folder at all is one problem, not one for each sound.
    fs::remove_all(data_dir / "sounds");
    const std::vector<ContentProblem> no_folder = check_sound_files(data_dir);
    ASSERT_EQ(no_folder.size(), 1u);
    EXPECT_EQ(no_folder[0].message(),
              (data_dir / "sounds").generic_string() + ": the folder is missing");
    fs::remove_all(data_dir);
}

TEST(GeneratedSounds, TheGeneratorMakesEveryGameSoundAndNothingElse) {
    std::set<std::string> made;
    for (const auto& sound : sounds::make_all_sounds())
        made.insert(sound.name);
    // Sets make the comparison independent of order, and a mismatch in either direction fails: a
    // sound the game wants but nobody makes, or one made that the game does not list.
    const std::set<std::string> wanted(kGameSoundNames.begin(), kGameSoundNames.end());
    EXPECT_EQ(made, wanted);
}

// The committed files must be what the generator makes now. Samples may differ by one step:
// the maths library of another machine may round a sine differently before it is quantised.
TEST(GeneratedSounds, CommittedFilesAreWhatTheGeneratorMakes) {
    for (const auto& sound : sounds::make_all_sounds()) {
        const std::vector<uint8_t> expected = sounds::encode_wav(sound.samples, sounds::kSoundRate);
        const std::filesystem::path file = sound_file_path(kDataDir, sound.name);
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator are needed; without them this line would
        // declare a function instead of a vector.
        const std::vector<uint8_t> actual((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
        // Must stop the test here when sizes differ, because the comparisons below use the same
        // index in both vectors.
        ASSERT_EQ(actual.size(), expected.size())
            << file << " is out of date: run make_sounds and commit data/sounds";
        // The first 44 bytes are the WAV header and must match exactly; the tolerance of one step
        // applies only to the samples after it.
        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 44, actual.begin())) << file;
        int worst = 0;
        for (size_t i = 44; i + 1 < actual.size(); i += 2) {
            // Samples are 16-bit, low byte first. The bytes are joined as an int and the cast
            // restores the sign: FF FF gives 65535, which becomes -1. The difference is taken as
            // int, so even the two extremes cannot overflow.
            const int a = static_cast<int16_t>(actual[i] | actual[i + 1] << 8);
            const int e = static_cast<int16_t>(expected[i] | expected[i + 1] << 8);
            // Keeping only the largest difference gives one failure for each file instead of one
            // for each sample.
            worst = std::max(worst, std::abs(a - e));
        }
        EXPECT_LE(worst, 1) << file << " is out of date: run make_sounds and commit data/sounds";
    }
}

TEST(GeneratedSounds, LoopsHaveNoClickAtTheirSeam) {
    // The jump from the last sample back to the first is no bigger than the sound's own steps.
    for (const char* name : {"engine_loop", "music_race"}) {
        for (const auto& sound : sounds::make_all_sounds()) {
            if (sound.name != name) continue;
            const auto& s = sound.samples;
            int largest_step = 0;
            // Starts at 1 because each step looks back at the sample before it.
            for (size_t i = 1; i < s.size(); ++i)
                largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
            // When a loop repeats, the first sample follows the last. For 0, 5, 9, 4 the largest
            // step is 5 and the seam is 4, which passes; cut to 0, 5, 9 the seam would be 9 and
            // would be heard as a click.
            EXPECT_LE(std::abs(s.front() - s.back()), largest_step) << name;
        }
    }
}

}  // namespace
}  // namespace vk
