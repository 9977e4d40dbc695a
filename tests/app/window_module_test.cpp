// The window module: found beside the program or in an installed layout, loaded only when a
// window opens, and when it is missing or will not load the game says so in one line and plays
// on headless, as it does when a window cannot open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/window_module.h"
#include "tests/app/program_run.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

using testing::ProgramRun;

// A clean environment with these values, keeping the sanitizers' settings of the test run (the
// system libraries' own leaks are suppressed there).
std::vector<std::string> clean_env(std::vector<std::string> values) {
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            values.push_back(std::string(name) + "=" + value);
    return values;
}

class WindowModuleFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / ("vk_window_module_" + std::string(info->name()) +
                                               "_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    ProgramRun run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        testing::ProgramSetup setup;
        setup.scratch = folder_;
        setup.env = env;
        return testing::run_program(args, setup);
    }

    fs::path folder_;
};

TEST_F(WindowModuleFiles, FoundInTheInstalledLayoutElseBesideTheProgram) {
    const fs::path build = folder_ / "build";
    const fs::path prefix = folder_ / "prefix";
    fs::create_directories(build);
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "lib" / "vorrakin");
    std::ofstream(prefix / "lib" / "vorrakin" / kWindowModuleFile) << "module";

    EXPECT_EQ(window_module_path(build / "vorrakin", nullptr), build / kWindowModuleFile);
    EXPECT_EQ(window_module_path(prefix / "bin" / "vorrakin", nullptr),
              prefix / "lib" / "vorrakin" / kWindowModuleFile);
    // The variable wins; empty is as good as unset.
    EXPECT_EQ(window_module_path(prefix / "bin" / "vorrakin", "/elsewhere/w.so"),
              "/elsewhere/w.so");
    EXPECT_EQ(window_module_path(build / "vorrakin", ""), build / kWindowModuleFile);
}

// A module that is not there, not a library, or a library without the entry: one line naming the
// file and why, then the same headless run as without a window.
TEST_F(WindowModuleFiles, AModuleThatWillNotLoadIsOneLineAndTheGamePlaysOnHeadless) {
    const fs::path not_a_library = folder_ / "not_a_library.so";
    std::ofstream(not_a_library) << "not an ELF file";
    struct Case {
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {(folder_ / "missing" / kWindowModuleFile).string(),
         "cannot open shared object file: No such file or directory"},
        {not_a_library.string(), "file too short"},
        {VK_KILL_AT_WRITE_LIB, "undefined symbol: vorrakin_window_module"},
    };
    for (const Case& c : cases) {
        // A display is named but never reached: the module fails before any window is tried.
        const std::vector<std::string> env =
            clean_env({"HOME=" + folder_.string(), "PATH=/usr/bin:/bin", "DISPLAY=:65000",
                       std::string(kWindowModuleVariable) + "=" + c.file});
        ProgramRun run = this->run(
            {"--prefs", (folder_ / "p.db").string(), "--frames", "5", "--dump-scene"}, env);
        EXPECT_EQ(run.status, 0) << c.file << ": " << run.err;
        EXPECT_EQ(run.err, "vorrakin: cannot load the window module " + c.file + " (" + c.reason +
                               "); running headless\n");
        EXPECT_NE(run.out.find("scene"), std::string::npos) << run.out;  // the frames ran
    }
}

// The module built beside the program loads into it with every call resolved: on SDL's video
// driver without OpenGL the run gets as far as opening the window, and says that.
TEST_F(WindowModuleFiles, TheBuiltModuleLoadsIntoTheProgram) {
    const std::vector<std::string> env =
        clean_env({"HOME=" + folder_.string(), "PATH=/usr/bin:/bin", "DISPLAY=:65000",
                   "SDL_VIDEODRIVER=dummy"});
    ProgramRun run = this->run({"--prefs", (folder_ / "p.db").string(), "--frames", "2"}, env);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.starts_with("vorrakin: cannot open a window (")) << run.err;
    EXPECT_NE(run.err.find("; running headless\n"), std::string::npos) << run.err;
}

// Neither a headless run nor one without a display loads the window's libraries.
TEST_F(WindowModuleFiles, AHeadlessRunLoadsNoWindowLibrary) {
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--headless"}, std::vector<std::string>{}}) {
        std::vector<std::string> args{
            "--prefs", (folder_ / "p.db").string(), "--race", "1", "--autopilot", "--frames", "2"};
        args.insert(args.begin(), extra.begin(), extra.end());
        const std::vector<std::string> env =
            clean_env({"HOME=" + folder_.string(), "PATH=/usr/bin:/bin", "LD_DEBUG=libs"});
        ProgramRun run = this->run(args, env);
        ASSERT_NE(run.err.find("calling init"), std::string::npos) << "no loader trace";
        for (const char* library :
             {"libSDL2", "libSDL2_mixer", "libGL", "libOpenGL", "libimgui", kWindowModuleFile})
            EXPECT_EQ(run.err.find(library), std::string::npos) << library;
    }
}

}  // namespace
}  // namespace vk
