// Installing like a desktop game: `cmake --install` into a scratch prefix gives the program, its
// content, a valid menu entry, the icons and a valid software-centre description, and the
// installed program plays from the content installed beside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "scenes/content/load_content.h"
#include "tests/app/program_run.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

using testing::ProgramRun;

// Runs a real install and then uses the result as a player would. The fixture owns one temporary
// folder, named after the process id, which holds the install prefix, the scratch folder handed to
// child programs and the saved keys file. cmake, the validators and the game are all started
// through run, which returns status and output. The test is a chain: the install must succeed, the
// files and descriptions are checked, and then the installed content is changed before the game is
// started.
class Install : public ::testing::Test {
protected:
    // Clears the folder first, since a run that was killed skips TearDown and its process id can
    // come round again.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("vk_install_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "scratch");
    }
    void TearDown() override { fs::remove_all(folder_); }

    ProgramRun run(const std::string& program, const std::vector<std::string>& args) {
        testing::ProgramSetup setup;
        setup.scratch = folder_ / "scratch";
        setup.program = program;
        return testing::run_program(args, setup);
    }

    fs::path folder_;
};

TEST_F(Install, InstallsLikeADesktopGameAndPlaysFromThere) {
    const fs::path prefix = folder_ / "prefix";
    const ProgramRun install =
        run("cmake", {"--install", VK_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    const fs::path share = prefix / "share";
    for (const fs::path& file :
         {prefix / "bin" / "vorrakin", prefix / "lib" / "vorrakin" / "vorrakin_window.so",
          share / "vorrakin" / "levels" / "normal" / "level_01.json",
          share / "vorrakin" / "sounds" / "click.wav", share / "applications" / "vorrakin.desktop",
          share / "metainfo" / "org.vorrakin.Vorrakin.metainfo.xml",
          share / "icons" / "hicolor" / "256x256" / "apps" / "vorrakin.png",
          share / "icons" / "hicolor" / "scalable" / "apps" / "vorrakin.svg"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;

    const ProgramRun entry =
        run("desktop-file-validate", {(share / "applications" / "vorrakin.desktop").string()});
    EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
    const ProgramRun metainfo =
        run("appstreamcli", {"validate", "--no-net",
                             (share / "metainfo" / "org.vorrakin.Vorrakin.metainfo.xml").string()});
    EXPECT_EQ(metainfo.status, 0) << metainfo.out << metainfo.err;

    // The installed program reads the content installed beside it: one level less there shows.
    const std::string game = (prefix / "bin" / "vorrakin").string();
    fs::remove(share / "vorrakin" / "levels" / "pro" / "level_03.json");
    const ProgramRun check = run(game, {"--check-content"});
    const int files = load_content(VK_SOURCE_DATA_DIR).files_read - 1;
    EXPECT_NE(check.out.find("content: " + std::to_string(files) + " files, 0 problems"),
              std::string::npos)
        << check.out;

    const ProgramRun race = run(
        game, {"--headless", "--prefs", (folder_ / "p.db").string(), "--race", "1", "--autopilot"});
    EXPECT_EQ(race.status, 0) << race.err;
    EXPECT_NE(race.out.find("race: level 1 of the normal list won"), std::string::npos) << race.out;

    // The installed program finds its window module: on SDL's video driver without OpenGL it
    // gets as far as the window itself, and that is what it says before it plays on headless.
    testing::ProgramSetup setup;
    setup.scratch = folder_ / "scratch";
    setup.program = game;
    setup.env = {"HOME=" + folder_.string(), "PATH=/usr/bin:/bin", "DISPLAY=:65000",
                 "SDL_VIDEODRIVER=dummy"};
    // The sanitizer run's settings go along: they suppress the system libraries' own leaks.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            setup.env->push_back(std::string(name) + "=" + value);
    const ProgramRun window =
        testing::run_program({"--prefs", (folder_ / "p.db").string(), "--frames", "2"}, setup);
    EXPECT_EQ(window.status, 0) << window.err;
    EXPECT_NE(window.err.find("vorrakin: cannot open a window ("), std::string::npos) << window.err;
    EXPECT_NE(window.err.find("running headless"), std::string::npos) << window.err;
}

}  // namespace
}  // namespace vk
