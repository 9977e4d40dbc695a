// The include check: an include that goes up a layer fails it with the file, the line and the
// edge named; includes that go down, tests, and SDL in the window's folders pass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/program_run.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// The shell script that checks includes is run as a real program, first over a small made-up
// source tree and then over the game's own. The fixture builds that tree in the temporary folder
// with a copy of the script, write() adds source files to it, and check() makes it a git
// repository and returns the script's exit status and output. Files pile up within a test, so a
// second check() also sees those of the first.
const fs::path kScript = fs::path(VK_SOURCE_DATA_DIR) / ".." / "scripts" / "check_includes.sh";

class CheckIncludes : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the name, so anything left there is removed first.
        tree_ = fs::temp_directory_path() / ("vk_includes_" + std::to_string(getpid()));
        fs::remove_all(tree_);
        fs::create_directories(tree_ / "scripts");
        fs::create_directories(tree_ / "scratch");
        fs::copy_file(kScript, tree_ / "scripts" / "check_includes.sh");
        // The script is started by its path, so it needs the execute bit; add keeps the
        // permissions it already has.
        fs::permissions(tree_ / "scripts" / "check_includes.sh", fs::perms::owner_exec,
                        fs::perm_options::add);
    }
    void TearDown() override { fs::remove_all(tree_); }

    void write(const std::string& path, const std::string& text) {
        fs::create_directories((tree_ / path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before check() reads it.
        std::ofstream(tree_ / path) << text;
    }

    // The check over the files written so far, as git lists them.
    testing::ProgramRun check() {
        testing::ProgramSetup setup;
        setup.scratch = tree_ / "scratch";
        setup.work_dir = tree_;
        setup.program = "sh";
        // A repeated git init leaves an existing repository as it is, so check() can be called
        // twice. The scratch folder is kept out of the index. Because of the &&, the status is the
        // script's own once both git steps succeed.
        const std::string script =
            "git init -q . && git add -A -- ':!scratch' && ./scripts/check_includes.sh";
        return testing::run_program({"-c", script}, setup);
    }

    fs::path tree_;
};

TEST_F(CheckIncludes, PassesIncludesThatGoDownAndNamesEveryOneThatGoesUp) {
    write("race/car_status.cpp",
          "#include \"race/car_status.h\"\n#include \"state/run_state.h\"\n");
    write("race_ui/in_game_gui.cpp", "#include \"race/race_events.h\"\n");
    write("app/window/sdl_window.cpp", "#include <SDL2/SDL.h>\n#include \"app/frontend.h\"\n");
    write("tests/race/any_test.cpp", "#include \"app/window/sdl_window.h\"\n");
    const testing::ProgramRun clean = check();
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_NE(clean.out.find("every one goes down a layer"), std::string::npos) << clean.out;

    write("race/ramp_booster.cpp", "// boost\n#include \"race_ui/in_game_gui.h\"\n");
    write("app/window/scene_view.cpp", "#include \"race/chase_rig.h\"\n");
    write("scenes/content/track_layout.cpp", "#include \"race/checkpoints.h\"\n");
    write("state/saved_keys.cpp", "#include <SDL2/SDL.h>\n");
    const testing::ProgramRun up = check();
    EXPECT_EQ(up.status, 1);
    for (const std::string line : {
             "race/ramp_booster.cpp:2: includes \"race_ui/in_game_gui.h\": race may not include "
             "race_ui",
             "app/window/scene_view.cpp:1: includes \"race/chase_rig.h\": app/window may not "
             "include race",
             "scenes/content/track_layout.cpp:1: includes \"race/checkpoints.h\": scenes/content "
             "may not include race",
             "state/saved_keys.cpp:1: #include <SDL2/SDL.h>: only app/window app/audio see SDL",
             "includes: 4 go up a layer",
         })
        EXPECT_NE(up.out.find(line), std::string::npos) << line << "\n" << up.out;
}

// The game's own tree, as committed: what CI runs first.
TEST(CheckIncludesOnTheGame, EveryIncludeGoesDownALayer) {
    const fs::path root = fs::path(VK_SOURCE_DATA_DIR) / "..";
    if (!fs::exists(root / ".git")) GTEST_SKIP() << "not a git checkout";
    const fs::path scratch =
        fs::temp_directory_path() / ("vk_includes_game_" + std::to_string(getpid()));
    fs::create_directories(scratch);
    testing::ProgramSetup setup;
    setup.scratch = scratch;
    setup.work_dir = root;
    setup.program = (root / "scripts" / "check_includes.sh").string();
    const testing::ProgramRun run = testing::run_program({}, setup);
    // The scratch folder is removed before the expectation, and the skip above comes before it is
    // created, so neither way leaves it behind.
    fs::remove_all(scratch);
    EXPECT_EQ(run.status, 0) << run.out;
}

}  // namespace
}  // namespace vk
