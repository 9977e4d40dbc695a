// The real program, run headless as a separate process: flags, flows and their exit statuses,
// and progress kept in the file between runs.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "platform/sqlite_pref_store.h"
#include "scenes/content/load_content.h"
#include "tests/app/program_run.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

using testing::ProgramRun;
using testing::read_all;

// A scratch folder per test, removed afterwards.
class AppBinary : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("vk_app_binary_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs vorrakin with these arguments; `env` replaces the environment when given.
    ProgramRun run(const std::vector<std::string>& args,
                   const std::vector<std::string>* env = nullptr) {
        testing::ProgramSetup setup;
        setup.scratch = folder_;
        if (env) setup.env = *env;
        return testing::run_program(args, setup);
    }

    std::string prefs() const { return (folder_ / "progress.db").string(); }

    ProgramRun run_flow(const std::string& flow_name) {
        return run({"--headless", "--fixed-step", "--prefs", prefs(), "--flow",
                    std::string(VK_TEST_FLOWS_DIR) + "/" + flow_name});
    }

    // Each flow from a fresh progress file: it passes and says so.
    void expect_flows_pass(std::initializer_list<const char*> flows) {
        for (const char* flow : flows) {
            fs::remove(prefs());
            ProgramRun result = run_flow(flow);
            EXPECT_EQ(result.status, 0) << flow << "\n" << result.err;
            EXPECT_NE(result.out.find(std::string(flow) + ": passed"), std::string::npos)
                << flow << "\n"
                << result.out;
        }
    }

    fs::path folder_;
};

// Whole races through the real binary, each with a fresh progress file.
TEST_F(AppBinary, RaceFlowsPlayThrough) {
    expect_flows_pass({"race_win.flow", "race_revive.flow", "race_pause.flow", "race_stunts.flow",
                       "race_fall_twice.flow"});
}

// The autopilot asked to drive while a cutscene plays waits for the fresh car and wins with it.
TEST_F(AppBinary, AutopilotTakesTheWheelAgainAfterACutscene) {
    const ProgramRun result =
        run({"--headless", "--fixed-step", "--prefs", prefs(), "--race", "2", "--mode", "normal",
             "--flow", std::string(VK_TEST_FLOWS_DIR) + "/race_cutscene_autopilot.flow"});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("race_cutscene_autopilot.flow: passed"), std::string::npos)
        << result.out;
}

// A locked level's slot starts nothing; an open level's button starts its race.
TEST_F(AppBinary, LevelListsStartOnlyOpenLevels) {
    ProgramRun result = run_flow("level_lists.flow");
    EXPECT_EQ(result.status, 0) << result.out << result.err;
}

// The garage, the store and the spin panel through the menu, on to a race with what was bought.
TEST_F(AppBinary, GarageAndStoreFlowsPlayThrough) {
    expect_flows_pass({"garage_buy.flow", "garage_upgrade.flow", "store_items.flow",
                       "wheel_spin.flow", "wheel_keys.flow"});
}

TEST_F(AppBinary, RaceCommandPrintsTheOutcomeTheCoinsAndTheUnlock) {
    const std::vector<std::string> race{"--headless", "--fixed-step", "--prefs",
                                        prefs(),      "--race",       "2",
                                        "--mode",     "pro",          "--autopilot"};
    ProgramRun first = run(race);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("race: level 2 of the pro list won"), std::string::npos) << first.out;
    // Level 2 while only level 1 is open: a first win, so the list opens one more.
    EXPECT_NE(first.out.find("levels_promode_unlocked = 2"), std::string::npos) << first.out;

    // Level 1 is older than the newest open level: a replay.
    ProgramRun again = run({"--headless", "--fixed-step", "--prefs", prefs(), "--race", "1",
                            "--mode", "3", "--autopilot"});
    EXPECT_NE(again.out.find("coins paid 25; levels_promode_unlocked = 2"), std::string::npos)
        << again.out;

    ProgramRun no_driver = run({"--headless", "--prefs", prefs(), "--race", "1"});
    EXPECT_EQ(no_driver.status, 2);
    EXPECT_NE(no_driver.err.find("add --autopilot"), std::string::npos) << no_driver.err;
    EXPECT_EQ(run({"--headless", "--race", "1", "--mode", "sideways"}).status, 2);
    EXPECT_EQ(run({"--headless", "--race", "28", "--autopilot"}).status, 2);
}

// A data folder short of cars or levels: the race falls back to what loaded, and with nothing to
// race it says so at once rather than running out its time.
TEST_F(AppBinary, RaceWithRefusedOrMissingContent) {
    const fs::path data = folder_ / "data";
    fs::copy(VK_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    const std::vector<std::string> race{"--headless", "--fixed-step", "--prefs", prefs(),
                                        "--data",     data.string(),  "--race",  "1",
                                        "--autopilot"};
    std::ofstream(data / "cars" / "car_1.json") << "{";
    const ProgramRun car_two = run(race);
    EXPECT_EQ(car_two.status, 0) << car_two.err;
    EXPECT_NE(car_two.out.find("race: level 1 of the normal list won"), std::string::npos)
        << car_two.out << car_two.err;

    std::vector<std::string> pro_race = race;
    pro_race.insert(pro_race.end(), {"--mode", "pro"});
    for (const auto& entry : fs::directory_iterator(data / "levels" / "pro"))
        fs::remove(entry.path());
    const ProgramRun no_pro = run(pro_race);
    EXPECT_EQ(no_pro.status, 1);
    const std::string levels = (data / "levels").generic_string();
    EXPECT_NE(no_pro.err.find("vorrakin: no playable level in " + levels + "/pro\n"),
              std::string::npos)
        << no_pro.err;

    for (const auto& entry : fs::directory_iterator(data / "cars"))
        fs::remove(entry.path());
    const std::string no_car = "no playable car in " + (data / "cars").generic_string() + "\n";
    const ProgramRun carless = run(race);
    EXPECT_EQ(carless.status, 1);
    EXPECT_NE(carless.err.find("vorrakin: " + no_car), std::string::npos) << carless.err;
    EXPECT_EQ(carless.err.find("did not end"), std::string::npos) << carless.err;
    const ProgramRun checked = run({"--check-content", "--data", data.string()});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.out.find(no_car), std::string::npos) << checked.out;

    for (const char* list : {"normal", "ramp"})
        for (const auto& entry : fs::directory_iterator(data / "levels" / list))
            fs::remove(entry.path());
    const ProgramRun empty = run({"--headless", "--data", data.string(), "--frames", "2"});
    EXPECT_NE(empty.err.find("vorrakin: " + no_car), std::string::npos) << empty.err;
    EXPECT_NE(empty.err.find("vorrakin: no playable level in " + levels + "\n"), std::string::npos)
        << empty.err;
}

TEST_F(AppBinary, FlowsEndWithTheirStatusAndNameTheLine) {
    struct Case {
        const char* flow;
        int status;
        const char* says;  // in stderr for failures, in stdout for passes
    };
    const Case cases[] = {
        {"startup.flow", 0, "startup.flow: passed"},
        {"lab_buttons.flow", 0, "lab_buttons.flow: passed"},
        {"lab_messages.flow", 0, "lab_messages.flow: passed"},
        {"lab_timer.flow", 0, "lab_timer.flow: passed"},
        {"prefs.flow", 0, "prefs.flow: passed"},
        {"car_hold.flow", 0, "car_hold.flow: passed"},
        {"car_autopilot.flow", 0, "car_autopilot.flow: passed"},
        {"fail_text.flow", 1, "fail_text.flow:5: expected the text \"count: 2\" but"},
        {"fail_covered.flow", 1, "fail_covered.flow:3: expected to click the button"},
        {"fail_paused_wait.flow", 1,
         "fail_paused_wait.flow:4: expected 2 s of game time to pass but only 0.000 s"},
        {"fail_car_controls.flow", 1,
         "fail_car_controls.flow:3: hold is not available in this scene"},
        {"malformed_command.flow", 2,
         "malformed_command.flow:4: malformed flow: unknown command \"jump\""},
        {"malformed_argument.flow", 2,
         "malformed_argument.flow:3: malformed flow: set_lamp: \"maybe\" is not true or false"},
    };
    for (const auto& c : cases) {
        ProgramRun result = run_flow(c.flow);
        EXPECT_EQ(result.status, c.status) << c.flow << "\n" << result.err;
        const std::string& text = c.status == 0 ? result.out : result.err;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.flow << "\n" << text;
    }
}

TEST_F(AppBinary, AFirstLaunchReachesTheMenuWithItsFirstRunValues) {
    const ProgramRun result = run_flow("menu_first_run.flow");
    EXPECT_EQ(result.status, 0) << result.err;
}

// The texts follow the chosen language once its table is loaded; a debug build marks a miss.
TEST_F(AppBinary, ALanguageChangeAndAReloadShowTheNewTexts) {
    ProgramRun release = run_flow("language_change.flow");
    EXPECT_EQ(release.status, 0) << release.err;
    fs::remove(prefs());
    ProgramRun debug = run({"--headless", "--fixed-step", "--debug-build", "--prefs", prefs(),
                            "--flow", std::string(VK_TEST_FLOWS_DIR) + "/language_debug.flow"});
    EXPECT_EQ(debug.status, 0) << debug.err;
}

// A race with a booster ride, a flight, a revive and a win leaves no scratch lines in the debug
// log: what it prints says something to whoever reads it.
TEST_F(AppBinary, TheDebugLogOfARaceHasNoScratchLines) {
    ProgramRun race = run({"--headless", "--fixed-step", "--verbose", "--prefs", prefs(), "--flow",
                           std::string(VK_TEST_FLOWS_DIR) + "/race_stunts.flow"});
    ASSERT_EQ(race.status, 0) << race.err;
    EXPECT_NE(race.err.find("Env num is "), std::string::npos) << "no debug log printed";
    for (const char* scratch : {"1111", "eulerAngles", "yesss", "dddd", "\ncoins"})
        EXPECT_EQ(race.err.find(scratch), std::string::npos) << scratch << " in\n" << race.err;
}

// The menus through the binary: the keyboard alone from a fresh start to a race, the pad, the
// music switch after a restart with music off.
TEST_F(AppBinary, TheMenusWorkWithTheKeysAndThePad) {
    for (const char* flow :
         {"menu_keyboard_race.flow", "menu_pad.flow", "menu_music_restart.flow"}) {
        fs::remove(prefs());
        ProgramRun result = run_flow(flow);
        EXPECT_EQ(result.status, 0) << flow << "\n" << result.err;
    }
}

// Settings changed and the game quit from its exit panel are all there at the next start.
TEST_F(AppBinary, SettingsSurviveARestart) {
    ProgramRun first = run_flow("settings_save.flow");
    ASSERT_EQ(first.status, 0) << first.err;
    ProgramRun second = run_flow("settings_check.flow");
    EXPECT_EQ(second.status, 0) << second.err;
}

TEST_F(AppBinary, ProgressIsKeptBetweenRuns) {
    ASSERT_EQ(run_flow("progress_save.flow").status, 0);
    ProgramRun second = run_flow("progress_check.flow");
    EXPECT_EQ(second.status, 0) << second.err;

    // A fresh file has none of it.
    fs::remove(prefs());
    EXPECT_EQ(run_flow("progress_check.flow").status, 1);
}

TEST_F(AppBinary, DefaultProgressFileIsInTheXdgDataFolder) {
    const std::string data_home = (folder_ / "data").string();
    const std::vector<std::string> env{"XDG_DATA_HOME=" + data_home, "HOME=/nonexistent"};
    ProgramRun result = run({"--headless", "--fixed-step", "--flow",
                             std::string(VK_TEST_FLOWS_DIR) + "/progress_save.flow"},
                            &env);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::exists(folder_ / "data" / "vorrakin" / "progress.db"));
}

// A progress file named with --prefs that nothing can be saved to stops the run (a run that kept
// nothing must not pass); the usual file in the data folder lets the game play on in memory.
TEST_F(AppBinary, UnwritableProgressStopsANamedFileAndPlaysOnForTheUsualOne) {
    // A file where the progress folder should be: nothing can be created under it.
    std::ofstream(folder_ / "blocker") << "not a folder";
    fs::create_directories(folder_ / "a_folder");
    mkfifo((folder_ / "a_fifo").c_str(), 0644);
    const std::string flow = std::string(VK_TEST_FLOWS_DIR) + "/prefs.flow";
    for (const fs::path& path :
         {folder_ / "blocker" / "progress.db", folder_ / "a_folder", folder_ / "a_fifo"}) {
        ProgramRun named =
            run({"--headless", "--fixed-step", "--prefs", path.string(), "--flow", flow});
        EXPECT_EQ(named.status, 3) << path << named.err;
        EXPECT_NE(named.err.find("nothing can be saved to " + path.string()), std::string::npos)
            << named.err;
        EXPECT_EQ(named.out.find("passed"), std::string::npos) << "no flow was run";
    }
    const std::vector<std::string> env{"XDG_DATA_HOME=" + (folder_ / "blocker").string(),
                                       "HOME=/nonexistent"};
    ProgramRun usual = run({"--headless", "--fixed-step", "--flow", flow}, &env);
    EXPECT_EQ(usual.status, 0) << usual.err;
    EXPECT_NE(usual.err.find("progress will not be kept after this run"), std::string::npos)
        << usual.err;
}

// A disk already full when the game starts: the player is told the disk is full, and a file
// named with --prefs stops the run. A tiny memory file system of its own, filled up, is the disk.
TEST_F(AppBinary, AFullDiskAtStartSaysDiskFullAndStops) {
    const fs::path disk = folder_ / "small_disk";
    fs::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    {
        std::ofstream fill(disk / "fill", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && fill; ++i)
            fill << block << std::flush;
    }
    ProgramRun result = run({"--headless", "--fixed-step", "--prefs", (disk / "p.db").string(),
                             "--flow", std::string(VK_TEST_FLOWS_DIR) + "/prefs.flow"});
    umount(disk.c_str());
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_NE(result.err.find("(disk full)"), std::string::npos) << result.err;
}

// A file named with --prefs that another copy holds: the run stops rather than pass on memory.
TEST_F(AppBinary, AProgressFileInUseByAnotherCopyStopsTheRun) {
    OpenedPrefStore held = open_pref_store(prefs());
    ASSERT_TRUE(held.persistent);
    held.store->set_int("total_coins", 40);
    ProgramRun result =
        run({"--headless", "--fixed-step", "--prefs", prefs(), "--race", "1", "--autopilot"});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_NE(result.err.find("another copy of Vorrakin is using this progress file"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("race:"), std::string::npos) << "no race was run";
    EXPECT_EQ(held.store->get_int("total_coins"), 40);
}

// Another program's triggers reject every row: the race is played, but its coins are not kept,
// and the run must not end as if they were.
TEST_F(AppBinary, ARaceWhoseCoinsCannotBeSavedSaysSoAndFails) {
    open_pref_store(prefs()).store->set_int("total_coins", 10);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(prefs().c_str(), &raw), SQLITE_OK);
    SqliteDb db(raw);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER no_inserts BEFORE INSERT ON prefs "
                           "BEGIN SELECT RAISE(ABORT, 'rows rejected'); END;"
                           "CREATE TRIGGER no_updates BEFORE UPDATE ON prefs "
                           "BEGIN SELECT RAISE(ABORT, 'rows rejected'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    db.reset();

    ProgramRun result =
        run({"--headless", "--fixed-step", "--prefs", prefs(), "--race", "1", "--autopilot"});
    EXPECT_NE(result.out.find("race: level 1 of the normal list won"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_NE(result.err.find("vorrakin: Progress could not be saved: constraint failed: rows "
                              "rejected\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(open_pref_store(prefs()).store->get_int("total_coins"), 10);
}

TEST_F(AppBinary, HelpVersionAndBadInput) {
    ProgramRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--flow"), std::string::npos);
    EXPECT_NE(help.out.find("--dump-scene"), std::string::npos);

    ProgramRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find(VK_VERSION), std::string::npos);

    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--headless", "--width", "-5"}, "--width"},
        {{"--headless", "--frames", "2", "--scene", "nowhere"}, "unknown scene 'nowhere'"},
        {{"--headless", "--flow", (folder_ / "missing.flow").string()}, "cannot read the flow"},
        {{"--headless", "--flow", folder_.string()}, "it is a folder"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--prefs");
        args.push_back(prefs());
        ProgramRun result = run(args);
        EXPECT_EQ(result.status, 2) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
}

TEST_F(AppBinary, DumpSceneAndDemo) {
    ProgramRun dump = run({"--headless", "--fixed-step", "--prefs", prefs(), "--scene", "flow_lab",
                           "--frames", "3", "--dump-scene"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("scene 'flow_lab'"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("lab_echo  tag=lab_echo  layer=0  active"), std::string::npos)
        << dump.out;
    EXPECT_NE(dump.out.find("[Canvas]"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("timer_done_text  layer=0  inactive"), std::string::npos) << dump.out;

    // A failing flow keeps its status with the dump.
    ProgramRun failed = run({"--headless", "--fixed-step", "--prefs", prefs(), "--dump-scene",
                             "--flow", std::string(VK_TEST_FLOWS_DIR) + "/fail_text.flow"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find("scene 'flow_lab'"), std::string::npos);

    // The game's debug lines reach the terminal only when asked for.
    ProgramRun demo = run(
        {"--demo", "--fixed-step", "--prefs", prefs(), "--scene", "flow_lab", "--frames", "90"});
    EXPECT_EQ(demo.status, 0) << demo.err;
    EXPECT_EQ(demo.out.find("lab_timer: one second"), std::string::npos) << demo.out;
    EXPECT_NE(demo.out.find("\"timer done\""), std::string::npos) << demo.out;
    EXPECT_NE(demo.out.find("ran 90 frames"), std::string::npos) << demo.out;
    for (const char* flag : {"--verbose", "--debug-build"}) {
        ProgramRun verbose = run({"--demo", "--fixed-step", "--prefs", prefs(), "--scene",
                                  "flow_lab", "--frames", "90", flag});
        EXPECT_NE(verbose.out.find("lab_timer: one second"), std::string::npos) << flag;
    }
}

// The demo a newcomer gets without a display: the whole race, ending as --race ends.
TEST_F(AppBinary, TheRaceDemoPlaysToItsOutcome) {
    ProgramRun demo =
        run({"--headless", "--demo", "--race", "1", "--fixed-step", "--prefs", prefs()});
    EXPECT_EQ(demo.status, 0) << demo.err;
    EXPECT_NE(demo.out.find("race: level 1 of the normal list won after "), std::string::npos)
        << demo.out;
    EXPECT_NE(demo.out.find("; levels_unlocked = 2\n"), std::string::npos) << demo.out;
    // The race's own debug lines stay in the log.
    EXPECT_EQ(demo.out.find("1111"), std::string::npos) << demo.out;
    EXPECT_EQ(demo.out.find("eulerAngles"), std::string::npos) << demo.out;
}

// A level number the list does not have plays another level, and the output says which: the
// game's data with its ninth normal level taken out.
TEST_F(AppBinary, RaceSaysWhichLevelWasPlayedInstead) {
    const fs::path data = folder_ / "data";
    fs::copy(VK_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    fs::remove(data / "levels" / "normal" / "level_09.json");
    ProgramRun race = run(
        {"--headless", "--prefs", prefs(), "--data", data.string(), "--race", "9", "--autopilot"});
    EXPECT_EQ(race.status, 0) << race.err;
    const std::string says = "race: level 9 is not in the normal list; level ";
    const size_t note = race.out.find(says);
    const size_t end = race.out.find(" was played instead\n");
    ASSERT_NE(note, std::string::npos) << race.out;
    ASSERT_NE(end, std::string::npos) << race.out;
    const std::string played = race.out.substr(note + says.size(), end - note - says.size());
    EXPECT_NE(race.out.find("race: level " + played + " of the normal list won"), std::string::npos)
        << race.out;
    EXPECT_EQ(race.out.find("level 9 of the normal list"), std::string::npos) << race.out;
    // The record is the played level's: its best time and its star, none for level 9.
    {
        OpenedPrefStore saved = open_pref_store(prefs());
        EXPECT_TRUE(saved.store->has("best_time_normal_" + played));
        EXPECT_FALSE(saved.store->has("best_time_normal_9"));
        const std::string stars = saved.store->get_string("stars_value1");
        ASSERT_GT(stars.size(), 9u) << stars;
        EXPECT_NE(stars[static_cast<size_t>(std::stoi(played))], '0') << stars;
        EXPECT_EQ(stars[9], '0') << stars;
    }

    for (const char* level : {"0", "-1", "28"}) {
        ProgramRun refused = run({"--headless", "--race", level, "--autopilot"});
        EXPECT_EQ(refused.status, 2) << level;
        EXPECT_NE(refused.err.find("--race"), std::string::npos) << refused.err;
    }
}

// --check-content --drive races the levels with every car and lists each not won within three
// times its par, with where the car was left.
TEST_F(AppBinary, TheContentDriveListsALevelNotWonInTime) {
    ProgramRun good = run({"--check-content", "--drive", "--race", "1", "--mode", "normal"});
    EXPECT_EQ(good.status, 0) << good.out << good.err;
    EXPECT_NE(good.out.find("drive: 8 races, 0 not won\n"), std::string::npos) << good.out;

    // The same level with a par nobody can beat three times over.
    const fs::path data = folder_ / "data";
    fs::copy(VK_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path level = data / "levels" / "normal" / "level_01.json";
    std::string text = read_all(level);
    const size_t par = text.find("\"three_stars\"");
    ASSERT_NE(par, std::string::npos);
    const size_t value = text.find_first_of("0123456789", par);
    text.replace(value, text.find_first_not_of("0123456789.", value) - value, "3");
    std::ofstream(level, std::ios::trunc) << text;
    ProgramRun slow = run(
        {"--check-content", "--drive", "--data", data.string(), "--race", "1", "--mode", "normal"});
    EXPECT_EQ(slow.status, 1) << slow.out << slow.err;
    EXPECT_NE(slow.out.find("drive: normal 1 car 1: not won after 9.0 s (limit 9 s, three times "
                            "par): the car at ["),
              std::string::npos)
        << slow.out;
    EXPECT_NE(slow.out.find("drive: 8 races, 8 not won\n"), std::string::npos) << slow.out;
}

// The whole matrix: every level of the game's own lists raced with every car. A jump that
// throws one car onto its roof, a landing that spins it off the road or a rail it comes to rest
// on shows here as that one race, with where the car was left.
TEST_F(AppBinary, EveryLevelIsWonWithEveryCar) {
    const ProgramRun drive = run({"--check-content", "--drive"});
    EXPECT_EQ(drive.status, 0) << drive.out << drive.err;
    EXPECT_NE(drive.out.find(" races, 0 not won\n"), std::string::npos) << drive.out;
    EXPECT_EQ(drive.out.find(" car "), std::string::npos) << drive.out;
}

// --frames cuts a race short: it stops there, undecided, and says so.
TEST_F(AppBinary, RaceStopsAfterTheFramesAsked) {
    const ProgramRun race =
        run({"--headless", "--prefs", prefs(), "--race", "1", "--autopilot", "--frames", "30"});
    EXPECT_EQ(race.status, 1);
    EXPECT_NE(race.err.find("level 1 of the normal list did not end within 30 frames"),
              std::string::npos)
        << race.err;
    EXPECT_EQ(race.out.find(" won after "), std::string::npos) << race.out;
}

// No DISPLAY and no WAYLAND_DISPLAY: one line says so, and the race runs headless, unpaced.
TEST_F(AppBinary, NoDisplayRunsHeadlessAndSaysSoInOneLine) {
    const std::vector<std::string> env{"HOME=" + folder_.string(), "PATH=/usr/bin:/bin"};
    ProgramRun race = run({"--prefs", prefs(), "--race", "1", "--autopilot"}, &env);
    EXPECT_EQ(race.status, 0) << race.err;
    EXPECT_EQ(race.err,
              "vorrakin: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n");
    EXPECT_NE(race.out.find("race: level 1 of the normal list won"), std::string::npos) << race.out;
}

// A flow may start in a chosen race, before its start button, as the level list leaves it.
TEST_F(AppBinary, AFlowStartsInTheChosenRace) {
    ProgramRun result =
        run({"--headless", "--fixed-step", "--prefs", prefs(), "--race", "2", "--mode", "pro",
             "--flow", std::string(VK_TEST_FLOWS_DIR) + "/race_chosen_level.flow"});
    EXPECT_EQ(result.status, 0) << result.err << result.out;
    EXPECT_NE(result.out.find("race_chosen_level.flow: passed"), std::string::npos) << result.out;

    ProgramRun with_autopilot = run({"--headless", "--race", "2", "--autopilot", "--flow",
                                     std::string(VK_TEST_FLOWS_DIR) + "/race_chosen_level.flow"});
    EXPECT_EQ(with_autopilot.status, 2);
}

// --check-content on the game's own data, and on a folder with a broken level in it.
TEST_F(AppBinary, CheckContentListsProblemsAndSetsTheStatus) {
    // As many files as the game's data holds, however many cars and levels that is.
    const std::string files =
        "content: " + std::to_string(load_content(VK_SOURCE_DATA_DIR).files_read) + " files, ";
    const ProgramRun clean = run({"--check-content"});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_NE(clean.out.find(files + "0 problems\n"), std::string::npos) << clean.out;

    const fs::path data = folder_ / "data";
    fs::copy(VK_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    std::ofstream(data / "levels" / "pro" / "level_02.json") << "{\"mode\": 3, \"number\": }";
    std::ofstream(data / "cars" / "car_3.json") << "{\"number\": \"three\"}";
    const ProgramRun broken = run({"--check-content", "--data", data.string()});
    EXPECT_EQ(broken.status, 1) << broken.out << broken.err;
    EXPECT_NE(broken.out.find("levels/pro/level_02.json: not valid JSON: parse error at line 1"),
              std::string::npos)
        << broken.out;
    EXPECT_NE(broken.out.find("cars/car_3.json: number: must be a whole number, not text\n"),
              std::string::npos)
        << broken.out;
    EXPECT_NE(broken.out.find("cars/car_3.json: price: is missing\n"), std::string::npos)
        << broken.out;
    EXPECT_NE(broken.out.find(files), std::string::npos) << broken.out;
}

// Content the game would drop without a word: a silent sound, a computer car with no way. Each is a
// problem of its file in the check, and said on the terminal when the game starts.
TEST_F(AppBinary, SilentSoundsAndComputerCarsWithNoWayAreSaid) {
    const fs::path data = folder_ / "data";
    fs::copy(VK_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    std::ofstream(data / "sounds" / "click.wav", std::ios::binary) << "garbage";
    fs::remove(data / "sounds" / "coin.wav");
    const fs::path level = data / "levels" / "normal" / "level_02.json";
    std::string text;
    {
        std::ifstream in(level);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    nlohmann::json parsed = nlohmann::json::parse(text);
    ASSERT_FALSE(parsed["ai_cars"].empty());
    parsed["ai_cars"][0]["way_points"] = nlohmann::json::array();
    std::ofstream(level) << parsed.dump(1);

    const std::string said[] = {
        (data / "sounds" / "click.wav").generic_string() + ": file is 7 bytes, too short for RIFF",
        (data / "sounds" / "coin.wav").generic_string() + ": cannot read",
        level.generic_string() + ": ai_cars[0].way_points: has no point",
    };
    const ProgramRun checked = run({"--check-content", "--data", data.string()});
    EXPECT_EQ(checked.status, 1) << checked.out;
    EXPECT_NE(checked.out.find(", 3 problems\n"), std::string::npos) << checked.out;
    const ProgramRun started =
        run({"--headless", "--prefs", prefs(), "--data", data.string(), "--frames", "2"});
    EXPECT_EQ(started.status, 0) << started.err;
    for (const std::string& line : said) {
        EXPECT_NE(checked.out.find(line), std::string::npos) << checked.out;
        EXPECT_NE(started.err.find("vorrakin: content: " + line), std::string::npos) << started.err;
    }
}

// A race reads only its own level's file, so a broken one on disk must still be said when that
// very level is raced, and the race falls back on a level that loads.
TEST_F(AppBinary, ARacedLevelWhoseFileIsBrokenIsSaidAndAnotherIsPlayed) {
    const fs::path data = folder_ / "data";
    fs::copy(VK_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path level = data / "levels" / "normal" / "level_02.json";
    std::ofstream(level, std::ios::binary) << "{\"mode\": 1, \"number\": 2,";
    const ProgramRun raced = run({"--headless", "--prefs", prefs(), "--data", data.string(),
                                  "--race", "2", "--autopilot", "--frames", "1"});
    EXPECT_NE(raced.err.find("vorrakin: content: " + level.generic_string() + ": not valid JSON"),
              std::string::npos)
        << raced.err;
    EXPECT_NE(raced.out.find("race: level 2 is not in the normal list; level 1 was played instead"),
              std::string::npos)
        << raced.out;
}

}  // namespace
}  // namespace vk
