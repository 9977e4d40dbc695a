// The race headless: how long the race scene takes to build and wake, what one frame of a race
// costs with the autopilot driving (all scripts, physics and UI), and so how many seconds of race
// a second of wall time simulates; that frame against a plain Bullet step of the same level's
// scenery with the same car, the floor under it; and that frame with 20 computer cars.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/demo_run.h"
#include "app/flow/car_commands.h"
#include "bench/raw_level_world.h"
#include "engine/engine.h"
#include "engine/physics/physics_layers.h"
#include "engine/services/memory_pref_store.h"
#include "race/game_starter.h"
#include "scenes/all_scenes.h"
#include "scenes/content/content_parsers.h"
#include "scenes/content/load_content.h"
#include "scenes/race_content_files.h"
#include "state/game_data.h"
#include "state/run_state.h"

namespace vk {
namespace {

std::shared_ptr<const RaceContent> data_race_content() {
    static const auto content =
        std::make_shared<const RaceContent>(race_content_from(load_content(VK_SOURCE_DATA_DIR)));
    return content;
}

struct BenchRace {
    MemoryPrefStore prefs;
    Engine engine{{.fixed_step = true, .seed = 3}};
    BenchRace() {
        engine.services().prefs = &prefs;
        register_race_scenes(engine, data_race_content());
    }
    void load(int level, int mode = 1) {
        run_state().level_no = level;
        game_data::get_Instance()->mode_is = mode;
        engine.load_scene("2");
        engine.run_frame();
        engine.run_frame();
    }
    // From the start button to the autopilot at the wheel, the race clock running.
    void start_race() {
        engine.find_with_tag("gamestarter")->get_script<game_starter>()->start_the_game();
        while (!run_state().is_Race_Begin)
            engine.run_frame();
        start_autopilot(engine);
    }
};

void BM_RaceSceneLoad(benchmark::State& state) {
    BenchRace race;
    for (auto _ : state)
        race.load(1);
}
BENCHMARK(BM_RaceSceneLoad)->Unit(benchmark::kMillisecond);

// The biggest level of data/ (the most road triangles and pieces): its file read, checked and
// laid out, then its race scene built and woken, as a player choosing it waits for.
void BM_LargestLevelLoad(benchmark::State& state) {
    const Content content = load_content(VK_SOURCE_DATA_DIR);
    const LevelData* largest = nullptr;
    size_t largest_size = 0;
    for (int mode = 1; mode <= kLevelModes; ++mode)
        for (const auto& [number, level] : content.levels[mode]) {
            size_t size = level.pieces.size() * 12 + level.props.size() * 12;
            for (const RoadStrip& road : level.roads)
                size += road.sections.size() * 8;  // about a slab's triangles a section
            if (size > largest_size) {
                largest_size = size;
                largest = &level;
            }
        }
    if (!largest) {
        state.SkipWithError("no level loaded");
        return;
    }
    std::ifstream file(largest->file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    BenchRace race;
    for (auto _ : state) {
        std::vector<ContentProblem> problems;
        benchmark::DoNotOptimize(parse_level(text, largest->file, problems));
        race.load(largest->number, largest->mode);
    }
    state.SetLabel(std::filesystem::path(largest->file).parent_path().filename().string() + "/" +
                   std::filesystem::path(largest->file).filename().string());
    state.counters["triangles"] = static_cast<double>(largest_size);
}
BENCHMARK(BM_LargestLevelLoad)->Unit(benchmark::kMillisecond);

constexpr int64_t kFramesPerRace = 1500;  // a fresh race before this one ends

void BM_RaceFrameWithAutopilot(benchmark::State& state) {
    BenchRace race;
    race.load(1);
    race.start_race();
    int64_t frames = 0;
    for (auto _ : state) {
        race.engine.run_frame();
        if (++frames % kFramesPerRace == 0) {
            state.PauseTiming();
            race.load(1);
            race.start_race();
            state.ResumeTiming();
        }
    }
    state.counters["scripts"] = static_cast<double>(race.engine.script_count());
    state.counters["race_s_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaceFrameWithAutopilot)->Unit(benchmark::kMicrosecond);

// Level 1's scenery and props as the race has them at its start, and the race's car.
std::unique_ptr<RawLevelWorld> raw_level_1(benchmark::State& state) {
    BenchRace race;
    race.load(1);
    race.start_race();
    VehicleController* car = find_player_car(race.engine);
    if (!car) {
        state.SkipWithError("the race has no player's car");
        return nullptr;
    }
    std::string error;
    auto raw = std::make_unique<RawLevelWorld>(race.engine.active_scene().physics(), *car, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return raw;
}

void BM_RawBulletLevelStep(benchmark::State& state) {
    std::unique_ptr<RawLevelWorld> raw = raw_level_1(state);
    if (!raw) return;
    for (auto _ : state)
        raw->step();
    state.counters["objects"] = raw->object_count();
}
BENCHMARK(BM_RawBulletLevelStep)->Unit(benchmark::kMicrosecond);

// Both in turn, so the ratio comes from the same run of the machine: a race frame of level 1
// with the autopilot (1/60 s of game time) against one 20 ms step of the raw world.
void BM_RaceFrameOverRawLevelStep(benchmark::State& state) {
    std::unique_ptr<RawLevelWorld> raw = raw_level_1(state);
    if (!raw) return;
    BenchRace race;
    race.load(1);
    race.start_race();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    int64_t frames = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        race.engine.run_frame();
        const auto b = Clock::now();
        raw->step();
        ours += b - a;
        theirs += Clock::now() - b;
        if (++frames % kFramesPerRace == 0) {
            state.PauseTiming();
            race.load(1);
            race.start_race();
            state.ResumeTiming();
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    const double frame_us = std::chrono::duration<double, std::micro>(ours).count() / iterations;
    state.counters["frame_us"] = frame_us;
    state.counters["raw_step_us"] =
        std::chrono::duration<double, std::micro>(theirs).count() / iterations;
    state.counters["frame/raw"] = static_cast<double>(ours.count()) /
                                  static_cast<double>(std::max<Clock::rep>(1, theirs.count()));
    state.counters["race_s_per_s"] = 1.0e6 / 60.0 / frame_us;
}
BENCHMARK(BM_RaceFrameOverRawLevelStep)->Unit(benchmark::kMicrosecond);

// Level 1 with `count` computer cars driven `drive`, each round a loop of its own (straights and
// round ends, as the levels' yards have) on a wide yard beside the track.
Content level_1_with_computer_cars(int count, AiDrive drive) {
    Content content = load_content(VK_SOURCE_DATA_DIR);
    auto found = content.levels[1].find(1);
    if (found == content.levels[1].end()) return content;
    LevelData& level = found->second;
    level.ai_cars.clear();
    if (count == 0) return content;
    PieceData yard;
    yard.name = "bench_yard";
    yard.pose.position = {-110.0f, -0.5f, 135.0f};
    yard.size = {160.0f, 1.0f, 250.0f};
    yard.tag = std::string(kGroundTag);
    yard.layer = layers::Ground;
    level.pieces.push_back(yard);
    // Loops like the levels' yards: two straights and round ends.
    constexpr float kRadius = 8.0f;
    constexpr float kHalfStraight = 15.0f;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 centre{-170.0f + 30.0f * static_cast<float>(i % 5), 0.0f,
                               45.0f + 60.0f * static_cast<float>(i / 5)};
        AiCarData car;
        car.car = 1 + i % 3;
        car.drive = drive;
        car.speed = 8.0f;
        car.start.position = centre + glm::vec3(kRadius, 1.0f, 0.0f);
        for (const float side : {-1.0f, 1.0f})
            for (int p = 0; p <= 5; ++p) {
                const float a = 3.14159265f * static_cast<float>(p) / 5.0f;
                car.way_points.push_back(centre +
                                         glm::vec3(side * -kRadius * std::cos(a), 0.0f,
                                                   side * (kHalfStraight + kRadius * std::sin(a))));
            }
        car.start.rotation = {0.0f, 180.0f, 0.0f};
        level.ai_cars.push_back(car);
    }
    return content;
}

struct LevelRace {
    LevelRace(int computer_cars, AiDrive drive)
        : content(std::make_shared<const RaceContent>(
              race_content_from(level_1_with_computer_cars(computer_cars, drive)))) {
        engine.services().prefs = &prefs;
        register_race_scenes(engine, content);
    }
    void start() {
        run_state().level_no = 1;
        game_data::get_Instance()->mode_is = 1;
        engine.load_scene("2");
        engine.run_frame();
        engine.run_frame();
        engine.find_with_tag("gamestarter")->get_script<game_starter>()->start_the_game();
        while (!run_state().is_Race_Begin)
            engine.run_frame();
        start_autopilot(engine);
        // Past the start, every computer car on its way.
        for (int frame = 0; frame < 60; ++frame)
            engine.run_frame();
    }
    std::shared_ptr<const RaceContent> content;
    MemoryPrefStore prefs;
    Engine engine{{.fixed_step = true, .seed = 3}};
};

// A race frame of level 1 with 20 computer cars against the same frame with none, in one run: 20
// shuttles (slid along their loops by their script: what the game layer costs) and 20 racing cars
// (each a full car on its wheels in the physics, as dear as the player's own). One engine runs at
// a time, so the races take turns, a stretch of frames each, several times over.
void BM_RaceFrameWithComputerCars(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 4;
    constexpr int kFrames = 1200;
    struct Run {
        int cars;
        AiDrive drive;
        Clock::duration spent{};
    };
    Run runs[] = {{0, AiDrive::Shuttle}, {20, AiDrive::Shuttle}, {20, AiDrive::Race}};
    double computer_cars = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (Run& run : runs) {
                state.PauseTiming();
                auto race = std::make_unique<LevelRace>(run.cars, run.drive);
                race->start();
                if (run.cars > 0)
                    computer_cars =
                        static_cast<double>(race->engine.find_all_with_tag("AI_Car").size());
                state.ResumeTiming();
                const auto from = Clock::now();
                for (int frame = 0; frame < kFrames; ++frame)
                    race->engine.run_frame();
                run.spent += Clock::now() - from;
                state.PauseTiming();
                race.reset();
                state.ResumeTiming();
            }
        }
    }
    const double frames = static_cast<double>(state.iterations()) * kRounds * kFrames;
    const auto per_frame = [&](const Run& run) {
        return std::chrono::duration<double, std::micro>(run.spent).count() / frames;
    };
    const auto ratio = [&](const Run& run) {
        return static_cast<double>(run.spent.count()) /
               static_cast<double>(std::max<Clock::rep>(1, runs[0].spent.count()));
    };
    state.counters["none_us"] = per_frame(runs[0]);
    state.counters["shuttles_us"] = per_frame(runs[1]);
    state.counters["racers_us"] = per_frame(runs[2]);
    state.counters["shuttles/none"] = ratio(runs[1]);
    state.counters["racers/none"] = ratio(runs[2]);
    state.counters["computer_cars"] = computer_cars;
}
BENCHMARK(BM_RaceFrameWithComputerCars)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vk
