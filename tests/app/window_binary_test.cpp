// The real program in a window: flows play the same there, screenshots show the track, a click at
// a button's place on screen goes through the window's own pointer path, and trouble from outside
// (a bad screenshot path, a broken pad mapping file) is a clear message, never a crash. Tests that
// need a display skip without one; scripts/test.sh runs the suite under xvfb-run.
//
// Also here, without a display: the benchmark and the `click` command headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <stb_image.h>

#include "tests/app/program_run.h"

extern char** environ;

namespace vk {
namespace {

namespace fs = std::filesystem;

using testing::ProgramRun;
using testing::read_all;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

Picture load_png(const fs::path& file) {
    Picture picture;
    int channels = 0;
    uint8_t* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) return picture;
    picture.rgb.assign(pixels, pixels + picture.width * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

size_t distinct_colours(const Picture& picture) {
    std::unordered_set<uint32_t> colours;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
    return colours.size();
}

// The share of pixels that differ clearly between two pictures of the same size.
double changed_share(const Picture& a, const Picture& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0.0;
    size_t changed = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        int most = 0;
        for (int c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
        if (most > 24) ++changed;
    }
    return double(changed) / (a.rgb.size() / 3);
}

// The mean x of the pixels `wanted` picks between two heights (fractions of the picture, from the
// top), and how many there were.
struct Blob {
    double x = 0.0;
    size_t pixels = 0;
};

template <typename Wanted>
Blob blob(const Picture& picture, double from, double to, Wanted wanted) {
    Blob found;
    double sum = 0.0;
    for (int y = int(picture.height * from); y < int(picture.height * to); ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgb[(size_t(y) * picture.width + x) * 3];
            if (!wanted(p[0], p[1], p[2])) continue;
            sum += x;
            ++found.pixels;
        }
    }
    if (found.pixels) found.x = sum / found.pixels;
    return found;
}

// The test track's red car, lit or in its own shade.
bool car_red(int r, int g, int b) {
    return r > 100 && r > 2 * g && r > 2 * b;
}
// The road's white centre line (the sky's haze and the fog are bluer and darker).
bool line_white(int r, int g, int b) {
    return std::min({r, g, b}) > 200 && std::max({r, g, b}) - std::min({r, g, b}) < 40;
}

class WindowBinary : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("vk_window_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static bool have_display() {
        const char* display = std::getenv("DISPLAY");
        return display && *display;
    }

    // Runs vorrakin in the scratch folder, so screenshots named in a flow land there.
    ProgramRun run(const std::vector<std::string>& args) {
        // Under AddressSanitizer, Mesa's llvmpipe and libGL keep allocations until exit that
        // LeakSanitizer reports as leaks; they are not ours, so leak checks are off for the
        // windowed runs of the program (and only for them).
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry)
            if (std::string(*entry).rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(*entry);
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        return testing::run_program(args, {.scratch = folder_, .env = env, .work_dir = folder_});
    }

    std::vector<std::string> flow_args(const std::string& flow, bool headless = false) {
        std::vector<std::string> args{"--fixed-step", "--prefs", (folder_ / "progress.db").string(),
                                      "--flow", flow};
        if (headless) args.insert(args.begin(), "--headless");
        return args;
    }
    std::string checked_in_flow(const std::string& name) const {
        return std::string(VK_TEST_FLOWS_DIR) + "/" + name;
    }
    std::string write_flow(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / name) << text;
        return (folder_ / name).string();
    }

    fs::path folder_;
};

TEST_F(WindowBinary, TheTestTrackPlaysInTheWindowAndItsPicturesShowIt) {
    if (!have_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test the window";
    const ProgramRun result = run(flow_args(checked_in_flow("window_car_lab.flow")));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find("running headless"), std::string::npos) << result.err;
    // SDL's and ALSA's own diagnostics go to the debug log; the terminal has only ours.
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("vorrakin: ", 0), 0u) << line;

    const char* names[] = {"car_lab_start.png", "car_lab_jump.png", "car_lab_finish.png"};
    std::vector<Picture> pictures;
    for (const char* name : names) {
        ASSERT_TRUE(fs::exists(folder_ / name)) << name;
        Picture picture = load_png(folder_ / name);
        EXPECT_NEAR(picture.width, 1280, 64) << name;
        EXPECT_NEAR(picture.height, 720, 64) << name;
        // Sky, grass, road, car, shadows and fog: a blank or flat frame has a handful.
        EXPECT_GT(distinct_colours(picture), 2000u) << name;
        pictures.push_back(std::move(picture));
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GT(changed_share(pictures[a], pictures[b]), 0.1)
                << names[a] << " vs " << names[b];
}

// Left held through the real key path turns the car to the left of the picture: before, the car
// sits on the road's centre line; a second later it has swung off to the line's left (the view
// follows the car, so the road slides right). A mirrored picture shows it the other way round.
TEST_F(WindowBinary, HoldingTheLeftKeyTurnsTheCarToTheLeftOfThePicture) {
    if (!have_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test the window";
    const ProgramRun result = run(flow_args(checked_in_flow("window_steer_keys.flow")));
    ASSERT_EQ(result.status, 0) << result.err;

    // Between the horizon and the on-screen buttons: the road near the car, no sky or clouds.
    const double from = 0.4, to = 0.72;
    double offset[2] = {};
    const char* names[] = {"steer_before.png", "steer_left.png"};
    for (int i = 0; i < 2; ++i) {
        const Picture picture = load_png(folder_ / names[i]);
        ASSERT_GT(picture.width, 0) << names[i];
        const Blob car = blob(picture, from, to, car_red);
        const Blob line = blob(picture, from, to, line_white);
        ASSERT_GT(car.pixels, 2000u) << names[i];
        ASSERT_GT(line.pixels, 200u) << names[i];
        offset[i] = (car.x - line.x) / picture.width;
    }
    EXPECT_NEAR(offset[0], 0.0, 0.04) << "the car starts on the centre line";
    EXPECT_LT(offset[1], -0.1) << "the car has turned to the left of the road";
}

// Arabic in the window: the flow checks the shaped text is the one shown; the picture shows letters
// drawn on the start button (white on its green).
TEST_F(WindowBinary, ArabicTextsAreDrawnInTheWindow) {
    if (!have_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test the window";
    const ProgramRun result = run(flow_args(checked_in_flow("window_arabic.flow")));
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* name : {"arabic_start.png", "arabic_pause.png"})
        EXPECT_TRUE(fs::exists(folder_ / name)) << name;
    const Picture start = load_png(folder_ / "arabic_start.png");
    ASSERT_EQ(start.width, 1280);
    size_t white = 0;
    for (int y = 595; y < 645; ++y)
        for (int x = 450; x < 830; ++x) {
            const uint8_t* rgb = &start.rgb[(static_cast<size_t>(y) * start.width + x) * 3];
            white += rgb[0] > 220 && rgb[1] > 220 && rgb[2] > 220;
        }
    EXPECT_GT(white, 500u);
}

TEST_F(WindowBinary, AClickOnScreenRunsTheButtonThereInTheWindowAndHeadless) {
    const std::string flow = checked_in_flow("window_click.flow");
    const ProgramRun headless = run(flow_args(flow, true));
    EXPECT_EQ(headless.status, 0) << headless.err;

    if (!have_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test the window";
    fs::remove(folder_ / "progress.db");  // the counter is kept as progress: start it afresh
    const ProgramRun windowed = run(flow_args(flow));
    EXPECT_EQ(windowed.status, 0) << windowed.err;
    EXPECT_EQ(windowed.err.find("running headless"), std::string::npos) << windowed.err;
}

TEST_F(WindowBinary, ThePauseOverTheReviveOfferTakesTheClickOnItsResume) {
    const std::string flow = checked_in_flow("window_pause_over_revive.flow");
    const ProgramRun headless = run(flow_args(flow, true));
    EXPECT_EQ(headless.status, 0) << headless.err;

    if (!have_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test the window";
    fs::remove(folder_ / "progress.db");
    const ProgramRun windowed = run(flow_args(flow));
    EXPECT_EQ(windowed.status, 0) << windowed.err;
    EXPECT_TRUE(fs::exists(folder_ / "pause_over_revive.png"));
}

// Level 1 with a shuttle that slides off the road from its start and back: the race is won in the
// same time headless and in the window (where the cars' effects look into the physics each frame),
// and in the time the level takes without it, since the shuttle is far off the road by then.
TEST_F(WindowBinary, AShuttleLevelIsWonInTheSameTimeHeadlessAndInTheWindow) {
    const fs::path data = folder_ / "data";
    fs::copy(VK_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path level_file = data / "levels" / "normal" / "level_01.json";
    std::string level = read_all(level_file);
    const std::string after = "\"env\": 1,";
    const size_t at = level.find(after);
    ASSERT_NE(at, std::string::npos);
    level.insert(at + after.size(), R"( "ai_cars": [{"car": 1, "drive": "shuttle", "speed": 5,)"
                                    R"( "start": {"position": [0, 0, 100]},)"
                                    R"( "way_points": [[0, 0, 100], [150, 0, 100]]}],)");
    std::ofstream(level_file) << level;

    auto race = [&](const std::string& progress, bool headless, bool shuttle) {
        std::vector<std::string> args{"--fixed-step", "--prefs", (folder_ / progress).string(),
                                      "--race",       "1",       "--autopilot"};
        if (shuttle) args.insert(args.end(), {"--data", data.string()});
        if (headless)
            args.insert(args.begin(), "--headless");
        else
            args.insert(args.end(), {"--width", "320", "--height", "240"});
        const ProgramRun result = run(args);
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        const size_t line = result.out.rfind("race: level 1 of the normal list");
        return line == std::string::npos ? result.out : result.out.substr(line);
    };
    const std::string plain = race("plain.db", true, false);
    EXPECT_NE(plain.find(" won after "), std::string::npos) << plain;
    const std::string headless = race("headless.db", true, true);
    EXPECT_EQ(headless, plain);

    if (!have_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test the window";
    const std::string windowed = race("window.db", false, true);
    EXPECT_EQ(windowed, headless);
}

// The revive offer's "no thanks": reached by the focus ring, clicked in the window, the race lost.
TEST_F(WindowBinary, NoThanksOnTheReviveOfferIsReachedByKeysAndTakesTheClick) {
    const std::string flow = checked_in_flow("window_revive_no_thanks.flow");
    const ProgramRun headless = run(flow_args(flow, true));
    EXPECT_EQ(headless.status, 0) << headless.err;

    if (!have_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test the window";
    fs::remove(folder_ / "progress.db");
    const ProgramRun windowed = run(flow_args(flow));
    EXPECT_EQ(windowed.status, 0) << windowed.err;
    EXPECT_TRUE(fs::exists(folder_ / "revive_declined.png"));
}

TEST_F(WindowBinary, TroubleFromOutsideIsAMessageNotACrash) {
    if (!have_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test the window";
    // A data folder whose pad mapping file is garbage still plays.
    fs::create_directories(folder_ / "data");
    std::ofstream(folder_ / "data" / "gamecontrollerdb.txt") << "\x01\x02 not,a,mapping\n\xff\n";
    const std::string flow =
        write_flow("shots.flow", "load flow_lab\nframes 2\nscreenshot " +
                                     (folder_ / "no_such_dir" / "a.png").string() + "\n");
    std::vector<std::string> args = flow_args(flow);
    args.push_back("--data");
    args.push_back((folder_ / "data").string());
    const ProgramRun bad_path = run(args);
    EXPECT_EQ(bad_path.status, 1) << bad_path.err;
    EXPECT_NE(bad_path.err.find("shots.flow:3: expected to save a screenshot"), std::string::npos)
        << bad_path.err;
    EXPECT_NE(bad_path.err.find("cannot write"), std::string::npos) << bad_path.err;

    // A screenshot onto a folder is refused the same way.
    const ProgramRun onto_folder = run(
        flow_args(write_flow("folder.flow", "frames 1\nscreenshot " + folder_.string() + "\n")));
    EXPECT_EQ(onto_folder.status, 1);
    EXPECT_NE(onto_folder.err.find("is a folder"), std::string::npos) << onto_folder.err;
}

TEST_F(WindowBinary, BenchmarkPrintsFrameTimesAndSaysWhatItMeasured) {
    // Long enough for the flag and the count: the autopilot then drives the race.
    const ProgramRun headless = run({"--benchmark", "--headless", "--frames", "400", "--prefs",
                                     (folder_ / "progress.db").string()});
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_NE(headless.out.find("benchmark: no display, so running headless: '2'"),
              std::string::npos)
        << headless.out;
    EXPECT_EQ(headless.out.find("no car"), std::string::npos) << headless.out;
    EXPECT_NE(headless.out.find("frame time (headless, simulation only): median"),
              std::string::npos)
        << headless.out;
    EXPECT_NE(headless.out.find("fps (headless, simulation only): steady"), std::string::npos);

    if (!have_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test the window";
    const ProgramRun windowed =
        run({"--benchmark", "--frames", "60", "--prefs", (folder_ / "progress.db").string()});
    EXPECT_EQ(windowed.status, 0) << windowed.err;
    EXPECT_NE(windowed.out.find("in the window (1280x720, vsync off)"), std::string::npos)
        << windowed.out;
    EXPECT_NE(windowed.out.find("fps: steady"), std::string::npos) << windowed.out;
}

// One race in each environment, pictured as a player sees it: the countdown, driving, a jump, the
// cutscene over the big jump, the fresh car beaming in, a fall, and the complete panel. The
// flows check the cutscene plays and the race is won; the pictures must each show a scene and
// differ from the one before.
struct EnvironmentRace {
    int env;
    const char* flow;
    const char* level;
    const char* mode;
};

struct EnvironmentPictures : WindowBinary, ::testing::WithParamInterface<EnvironmentRace> {};

TEST_P(EnvironmentPictures, TheRaceIsPicturedFromCountdownToCompletePanel) {
    const EnvironmentRace race = GetParam();
    const std::vector<std::string> level{"--race", race.level, "--mode", race.mode};
    // The same race headless first: the flow's expectations hold without a window too.
    std::vector<std::string> headless = flow_args(checked_in_flow(race.flow), true);
    headless.insert(headless.end(), level.begin(), level.end());
    const ProgramRun plain = run(headless);
    ASSERT_EQ(plain.status, 0) << plain.err;

    if (!have_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test the window";
    std::vector<std::string> args = flow_args(checked_in_flow(race.flow));
    args.insert(args.end(), level.begin(), level.end());
    // A small window keeps these long runs quick on a software renderer.
    args.insert(args.end(), {"--width", "640", "--height", "360"});
    const ProgramRun result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;

    const char* const shots[] = {"countdown", "driving", "jump",    "cutscene",
                                 "beam",      "fall",    "complete"};
    Picture before;
    for (const char* shot : shots) {
        const std::string name = "env" + std::to_string(race.env) + "_" + shot + ".png";
        ASSERT_TRUE(fs::exists(folder_ / name)) << name;
        Picture picture = load_png(folder_ / name);
        EXPECT_NEAR(picture.width, 640, 32) << name;
        EXPECT_NEAR(picture.height, 360, 32) << name;
        EXPECT_GT(distinct_colours(picture), 500u) << name;
        if (!before.rgb.empty()) {
            EXPECT_GT(changed_share(before, picture), 0.05) << name;
        }
        before = std::move(picture);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, EnvironmentPictures,
    ::testing::Values(EnvironmentRace{1, "window_env_sky_steps.flow", "2", "ramp"},
                      EnvironmentRace{2, "window_env_twin_hops.flow", "2", "normal"},
                      EnvironmentRace{3, "window_env_canyon_gate.flow", "3", "normal"},
                      EnvironmentRace{4, "window_env_snow_serpent.flow", "2", "pro"}),
    [](const ::testing::TestParamInfo<EnvironmentRace>& info) {
        return "env_" + std::to_string(info.param.env);
    });

}  // namespace
}  // namespace vk
