// The program from start to exit, headless, as a separate process each time: what a terminal
// race or a test pays before the first frame (loading the program's libraries, the content, the
// race scene), and a whole race of level 1 with the autopilot, in race seconds per wall second.
// Pin it to one core to compare runs: `taskset -c 0 build/release/vk_bench
// --benchmark_filter=Program --benchmark_repetitions=9`; $VK_BENCH_PROGRAM times another build.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path folder = fs::temp_directory_path() / ("vk_startup_bench_" + std::to_string(getpid()));
    Scratch() { fs::create_directories(folder); }
    ~Scratch() { fs::remove_all(folder); }
};

// Runs the program with these arguments and a fresh progress file; its stdout is kept in `out`.
int run_program(const Scratch& scratch, std::vector<std::string> args, const fs::path& out) {
    fs::remove(scratch.folder / "progress.db");
    const char* program = std::getenv("VK_BENCH_PROGRAM");
    args.insert(args.begin(), program && *program ? program : VK_BINARY_PATH);
    args.push_back("--prefs");
    args.push_back((scratch.folder / "progress.db").string());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `--race 1 --frames 1` without a driver: the race is loaded and shown, then the run stops (it
// says nobody drives a headless race), so this is start-up and nothing else.
void BM_ProgramHeadlessRaceStart(benchmark::State& state) {
    const Scratch scratch;
    for (auto _ : state) {
        if (run_program(scratch, {"--headless", "--race", "1", "--frames", "1"},
                        scratch.folder / "out.txt") < 0) {
            state.SkipWithError("the program did not run");
            return;
        }
    }
}
BENCHMARK(BM_ProgramHeadlessRaceStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole race, start-up included; `race_s_per_wall_s` counts the race clock of the result line.
void BM_ProgramHeadlessAutopilotRace(benchmark::State& state) {
    const Scratch scratch;
    const fs::path out = scratch.folder / "out.txt";
    double race_seconds = 0.0;
    for (auto _ : state) {
        if (run_program(scratch, {"--headless", "--race", "1", "--autopilot"}, out) != 0) {
            state.SkipWithError("the race was not won");
            return;
        }
        state.PauseTiming();
        std::ifstream file(out);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        std::smatch won;
        if (!std::regex_search(text, won, std::regex(R"(won after ([0-9.]+) s)"))) {
            state.SkipWithError("no result line");
            return;
        }
        race_seconds += std::stod(won[1]);
        state.ResumeTiming();
    }
    state.counters["race_s_per_wall_s"] =
        benchmark::Counter(race_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProgramHeadlessAutopilotRace)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
