// The race headless: how long the race scene takes to build and wake, what one frame of a race
// costs with the autopilot driving (all scripts, physics and UI), and so how many seconds of race
// a second of wall time simulates; and that frame against a plain Bullet step of the same level's
// scenery with the same car, the floor under it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/demo_run.h"
#include "app/flow_car_commands.h"
#include "bench/raw_level_world.h"
#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"
#include "race/game_manager.h"
#include "race/game_starter.h"
#include "scenes/all_scenes.h"
#include "scenes/content/load_content.h"
#include "scenes/race_content_files.h"
#include "state/game_data.h"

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
    void load(int level) {
        GameManager::level_no = level;
        game_data::get_Instance()->mode_is = 1;
        engine.load_scene("2");
        engine.run_frame();
        engine.run_frame();
    }
    // From the start button to the autopilot at the wheel, the race clock running.
    void start_race() {
        engine.find_with_tag("gamestarter")->get_script<game_starter>()->start_the_game();
        while (!game_starter::is_Race_Begin)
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

}  // namespace
}  // namespace vk
