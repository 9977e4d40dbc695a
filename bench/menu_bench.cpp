// The main menu's scene build: every panel, the car stand and the loading screen, with the game's
// own content for the level lists. Target: 30 ms.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"
#include "scenes/content/load_content.h"
#include "scenes/race_content_files.h"
#include "scenes/race_scene.h"

namespace vk {
namespace {

void BM_MainMenuSceneBuild(benchmark::State& state) {
    const RaceContent content = race_content_from(load_content(VK_SOURCE_DATA_DIR));
    MemoryPrefStore prefs;
    Engine engine({.fixed_step = true});
    engine.services().prefs = &prefs;
    engine.register_scene("main_menu",
                          [&content](Scene& scene) { build_main_menu_scene(scene, content); });
    engine.register_scene("empty", [](Scene&) {});
    for (auto _ : state) {
        engine.load_scene("main_menu");
        engine.run_frame();  // the build, at the end of this frame
        state.PauseTiming();
        engine.load_scene("empty");
        engine.run_frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainMenuSceneBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk
