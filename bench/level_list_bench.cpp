// One activation of a 27-button level list as the main menu builds it: the lock display, the
// pull's removal of the passed buttons' 2D pieces and its first probe measurement, then the hiding
// that puts them back. Target: 5 ms or less per activation.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/physics2d/physics_world_2d.h"
#include "engine/ui/canvas.h"
#include "scenes/level_lists.h"
#include "scenes/race_content.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

class MenuStub : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("MenuStub");
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
};

void BM_LevelListActivation(benchmark::State& state) {
    Engine engine{{.fixed_step = true}};
    RaceContent content;
    for (auto& levels : content.levels) {
        levels.resize(28);
        for (size_t i = 1; i < levels.size(); ++i)
            levels[i].build = [](SceneNode&) {};
    }
    LevelLists lists;
    engine.register_scene("menu", [&](Scene& scene) {
        scene.physics2d().set_gravity({0, 0});
        SceneNode* canvas = scene.create_node("canvas");
        canvas->add_script<Canvas>();
        lists =
            build_level_lists(canvas, content, scene.create_node("menu")->add_script<MenuStub>());
    });
    engine.load_scene("menu");
    engine.run_frame();
    engine.prefs().set_int(keys::levels_unlocked, 14);
    for (auto _ : state) {
        lists.simple->set_active(true);
        engine.run_frame();  // the passed buttons lose their pieces, the probe measures
        lists.simple->set_active(false);
        engine.run_frame();
    }
}
BENCHMARK(BM_LevelListActivation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk
