// Each player action is one save. The real program plays the action on a prepared progress file
// and is killed at each of its disk writes in turn (tests/app/kill_at_write/); after every kill
// the file must hold the state before the action or the state after it, never half of it. A wheel
// turn killed while it spins is paid at the next start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sqlite_pref_store.h"
#include "tests/app/program_run.h"

extern char** environ;

// The actions' table names only the fields each action needs; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vk {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::ProgramSetup;
using testing::read_all;
using testing::run_program;

// The values of the keys an action changes; a missing key reads as nullopt.
using State = std::map<std::string, std::optional<int>>;

std::string describe(const State& state) {
    std::string text;
    for (const auto& [key, value] : state)
        text += key + "=" + (value ? std::to_string(*value) : "missing") + " ";
    return text;
}

struct Action {
    const char* name;
    std::string setup;                    // set-pref lines, run once to prepare the file
    std::string flow;                     // the action, as a player plays it
    std::vector<std::string> extra_args;  // e.g. a race to open
    std::vector<std::string> keys;        // what the action changes
    // "" when `state` is whole (before or after the action), else what is wrong with it. `before`
    // and `after` are the states of a run that was not killed.
    std::function<std::string(const State& state, const State& before, const State& after)> whole =
        [](const State& state, const State& before, const State& after) {
            return state == before || state == after ? "" : "half an action";
        };
    bool paid_at_next_start = false;  // a state between is owed, and the next start pays it
};

// This environment with the kill library loaded, watching the progress file at `watched`.
std::vector<std::string> with_kill_library(const fs::path& watched) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        env.emplace_back(*entry);
    env.push_back("LD_PRELOAD=" + std::string(VK_KILL_AT_WRITE_LIB));
    // The sanitizers' runtime wants to come first; the kill library only wraps a few calls.
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    env.push_back("VK_KILL_PATH=" + watched.string());
    return env;
}

void PrintTo(const Action& action, std::ostream* out) {
    *out << action.name;
}

class ActionSaves : public ::testing::TestWithParam<Action> {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "vk_action_saves_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        base_ = folder_ / "base.db";
        work_ = folder_ / "progress.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    fs::path write_flow(const std::string& name, const std::string& text) {
        const fs::path path = folder_ / name;
        std::ofstream(path) << text;
        return path;
    }

    // The program on the work file, with the kill library loaded and told what to do.
    ProgramRun run(const std::vector<std::string>& args, std::optional<long> kill_at) {
        std::vector<std::string> env = with_kill_library(work_);
        env.push_back("VK_WRITE_COUNT_FILE=" + (folder_ / "writes").string());
        if (kill_at) env.push_back("VK_KILL_AT_WRITE=" + std::to_string(*kill_at));
        std::vector<std::string> all{"--headless", "--fixed-step", "--prefs", work_.string()};
        all.insert(all.end(), args.begin(), args.end());
        return run_program(all, ProgramSetup{.scratch = folder_, .env = env});
    }

    void fresh_work_file() {
        for (const char* side : {"", "-wal", "-shm", "-journal"})
            fs::remove(work_.string() + side);
        fs::copy_file(base_, work_);
    }

    State state_of(const std::vector<std::string>& keys) {
        OpenedPrefStore opened = open_pref_store(work_);
        EXPECT_TRUE(opened.persistent) << opened.message;
        State state;
        for (const std::string& key : keys)
            state[key] =
                opened.store->has(key) ? std::optional(opened.store->get_int(key)) : std::nullopt;
        return state;
    }

    fs::path folder_, base_, work_;
};

TEST_P(ActionSaves, AKillAtAnyWriteLeavesTheWholeStateBeforeOrAfter) {
    const Action& action = GetParam();
    // The prepared file: the first start's values and the action's own starting point.
    const fs::path setup = write_flow(
        "setup.flow", action.setup +
                          "set-pref PlayerConsent int 1\n"
                          "set-pref language_selected int 1\nload main_menu\nframes 3\n");
    ProgramRun prepared = run({"--flow", setup.string()}, std::nullopt);
    ASSERT_EQ(prepared.status, 0) << prepared.err;
    for (const char* side : {"-wal", "-shm"})
        ASSERT_FALSE(fs::exists(work_.string() + side)) << "the file is whole when the run ends";
    fs::rename(work_, base_);

    std::vector<std::string> args = action.extra_args;
    args.push_back("--flow");
    args.push_back(write_flow("action.flow", action.flow).string());

    fresh_work_file();
    const State before = state_of(action.keys);
    ProgramRun played = run(args, std::nullopt);
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    const long writes = std::stol(read_all(folder_ / "writes"));
    const State after = state_of(action.keys);
    ASSERT_NE(before, after) << "the action changed nothing: " << describe(after);
    ASSERT_GT(writes, 0);

    for (long k = 1; k <= writes; ++k) {
        fresh_work_file();
        ProgramRun killed = run(args, k);
        ASSERT_EQ(killed.status, -1) << "write " << k << " of " << writes << ": not killed";
        const State state = state_of(action.keys);
        if (action.paid_at_next_start) {
            // Killed mid-turn: the next start pays what the turn owed.
            ProgramRun next = run({"--frames", "1"}, std::nullopt);
            ASSERT_EQ(next.status, 0) << next.err;
            const State settled = state_of(action.keys);
            EXPECT_TRUE(settled == before || settled == after)
                << "killed at write " << k << " of " << writes << ": " << describe(state)
                << "then at the next start " << describe(settled) << "; before " << describe(before)
                << "after " << describe(after);
        }
        const std::string problem = action.whole(state, before, after);
        EXPECT_EQ(problem, "") << "killed at write " << k << " of " << writes << ": "
                               << describe(state) << "; before " << describe(before) << "after "
                               << describe(after);
    }
}

// The wheel and the slots may also stand between: the cost taken with the prize owed.
std::string whole_turn(const State& state, const State& before, const State& after) {
    if (state == before || state == after) return "";
    const std::optional<int> coins = state.at("total_coins");
    const std::optional<int> owed = state.at("wheel_prize_owed");
    const int cost = 300;
    const int prize = *after.at("total_coins") - *before.at("total_coins") + cost;
    if (coins && owed && *coins == *before.at("total_coins") - cost && *owed == prize) return "";
    return "neither before, after nor paid with its prize owed";
}

std::string whole_win(const State& state, const State& before, const State&) {
    if (state == before) return "";
    const std::optional<int> coins = state.at("total_coins");
    const bool paid = coins && *coins >= 250 && *coins <= 349;
    const bool unlocked = state.at("levels_unlocked") == 2;
    const bool timed = state.at("best_time_normal_1").has_value();
    if (paid && unlocked && timed) return "";
    return std::string("a win without ") + (!paid ? "its pay " : "") +
           (!unlocked ? "its unlock " : "") + (!timed ? "its best time" : "");
}

const std::string kGarage = "load main_menu\nframes 3\npress main_menu_1.play_btn_presssed\n";

INSTANTIATE_TEST_SUITE_P(
    EveryAction, ActionSaves,
    ::testing::Values(
        Action{.name = "car_purchase",
               .setup = "set-pref total_coins int 2000\nset-pref weapons_unlocked_2 int 0\n",
               .flow = kGarage + "press weapon_selection.next_weapon_btn_click\n"
                                 "press weapon_selection.buy_weapon\n"
                                 "expect-pref weapons_unlocked_2 1\n",
               .keys = {"total_coins", "weapons_unlocked_2"}},
        Action{.name = "upgrade",
               .setup = "set-pref total_coins int 3200\nset-pref weapon_1_speed int 4\n",
               .flow = kGarage + "press weapon_selection.upgrade_weapon 1\n"
                                 "press inventory.upgrade_pressed\n"
                                 "expect-pref weapon_1_speed 5\n",
               .keys = {"total_coins", "weapon_1_speed"}},
        Action{.name = "item_purchase",
               .setup = "set-pref total_coins int 100\nset-pref medic_pack_count int 0\n",
               .flow = "load main_menu\nframes 3\npress main_menu_1.store_open\n"
                       "press store_selection.buy_medic_pack medic_1\n"
                       "expect-pref medic_pack_count 1\n",
               .keys = {"total_coins", "medic_pack_count"}},
        Action{.name = "wheel_turn",
               .setup = "set-pref total_coins int 1000\n",
               .flow = "load main_menu\nframes 3\npress main_menu_1.OpenSpinPanel\n"
                       "press FortuneWheelManager.TurnWheel\nwait 5\n"
                       "expect-active coin_reward_panel\n",
               .keys = {"total_coins", "wheel_prize_owed"},
               .whole = whole_turn,
               .paid_at_next_start = true},
        Action{.name = "slot_play",
               .setup = "set-pref total_coins int 1000\n",
               .flow = "load main_menu\nframes 3\npress main_menu_1.OpenSpinPanel\n"
                       "press FortuneWheelManager.TurnSlots\nwait 3\n"
                       "expect-active coin_reward_panel\n",
               .keys = {"total_coins", "wheel_prize_owed"},
               .whole = whole_turn,
               .paid_at_next_start = true},
        Action{
            .name = "revive",
            .setup = "set-pref total_coins int 500\n",
            .flow = "frames 2\npress game_starter.start_the_game\nwait 5.5\n"
                    "send ingamegui get_Paid_Life\nsend ingamegui show_LifePanel false\nframes 2\n"
                    "press InGameGUI.Give_The_Life false\nwait 2\n"
                    "expect-pref total_coins 0\n",
            .extra_args = {"--race", "1", "--mode", "normal"},
            .keys = {"total_coins"}},
        Action{
            .name = "first_win",
            .setup = "set-pref total_coins int 0\nset-pref levels_unlocked int 1\n",
            .flow = "frames 2\npress game_starter.start_the_game\nwait 5.5\nautopilot 120\nwait 3\n"
                    "expect-active level_success_panel\n",
            .extra_args = {"--race", "1", "--mode", "normal"},
            .keys = {"total_coins", "levels_unlocked", "best_time_normal_1"},
            .whole = whole_win}),
    [](const ::testing::TestParamInfo<Action>& info) { return std::string(info.param.name); });

// Another copy moves a damaged file aside and starts a new one under the same name while this one
// has the old file open and is about to lock it: this copy's lock then holds a file that is no
// longer the progress file, so it must look again and find the new file in use.
TEST(ProgressFileLock, ALockOnAFileMovedAsideDoesNotCoverTheNewFileUnderTheName) {
    std::string pattern = ::testing::TempDir() + "vk_lock_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path path = folder / "progress.db";
    open_pref_store(path).store->set_int("total_coins", 40);

    std::vector<std::string> env = with_kill_library(path);
    env.push_back("VK_FLOCK_DELAY_MS=1500");
    env.push_back("VK_FLOCK_WAITING_FILE=" + (folder / "waiting").string());
    ProgramRun late;
    std::thread second_copy([&] {
        late = run_program(
            {"--headless", "--fixed-step", "--prefs", path.string(), "--race", "1", "--autopilot"},
            ProgramSetup{.scratch = folder, .env = env});
    });
    // Once the late copy has the old file open and waits to lock it: the first copy's move.
    for (int i = 0; i < 600 && !fs::exists(folder / "waiting"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fs::rename(path, folder / "progress.db.damaged-test");
    OpenedPrefStore first = open_pref_store(path);
    ASSERT_TRUE(first.persistent) << first.message;
    first.store->set_int("total_coins", 7);
    second_copy.join();

    EXPECT_EQ(late.status, 3) << late.out << late.err;
    EXPECT_NE(late.err.find("another copy of Vorrakin is using this progress file"),
              std::string::npos)
        << late.err;
    EXPECT_EQ(first.store->get_int("total_coins"), 7);
    first.store.reset();
    EXPECT_EQ(open_pref_store(path).store->get_int("total_coins"), 7) << "nothing paid into it";
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace vk
