// The race headless: how long the race scene takes to build and wake, what one frame of a race
// costs with the autopilot driving (all scripts, physics and UI), and so how many seconds of race
// a second of wall time simulates.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/demo_run.h"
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
};

void BM_RaceSceneLoad(benchmark::State& state) {
    BenchRace race;
    for (auto _ : state)
        race.load(1);
}
BENCHMARK(BM_RaceSceneLoad)->Unit(benchmark::kMillisecond);

void BM_RaceFrameWithAutopilot(benchmark::State& state) {
    BenchRace race;
    race.load(1);
    Engine& engine = race.engine;
    engine.find_with_tag("gamestarter")->get_script<game_starter>()->start_the_game();
    while (!game_starter::is_Race_Begin)
        engine.run_frame();
    start_autopilot(engine);
    int64_t frames = 0;
    for (auto _ : state) {
        engine.run_frame();
        if (++frames % 1500 == 0) {  // a fresh race before this one ends
            state.PauseTiming();
            race.load(1);
            engine.find_with_tag("gamestarter")->get_script<game_starter>()->start_the_game();
            while (!game_starter::is_Race_Begin)
                engine.run_frame();
            start_autopilot(engine);
            state.ResumeTiming();
        }
    }
    state.counters["race_s_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaceFrameWithAutopilot)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vk
