// The line on screen while progress cannot be saved: shown while the store says so, over every
// scene, gone once saving works again.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"
#include "engine/ui/text.h"
#include "scenes/save_problem_banner.h"

namespace vk {
namespace {

// Lets the test switch a save failure on and off by setting `problem`, which save_problem() hands
// to the banner. The banner is looked for only after run_frame(), as it follows the store while
// frames run.
class StoreThatCannotSave : public MemoryPrefStore {
public:
    std::string save_problem() const override { return problem; }
    std::string problem;
};

// A hidden Text with the right words does not count.
bool shows_text(const Engine& engine, const std::string& text) {
    for (Text* shown : engine.find_scripts<Text>())
        if (shown->visible() && shown->text == text) return true;
    return false;
}

TEST(SaveProblemBanner, ShowsWhileSavingFailsOverEveryScene) {
    Engine engine({.fixed_step = true});
    engine.register_scene("menu", [](Scene&) {});
    StoreThatCannotSave store;
    engine.services().prefs = &store;
    add_save_problem_banner(engine);
    engine.run_frame();
    EXPECT_FALSE(shows_text(engine, "Progress could not be saved: disk full"));

    store.problem = "disk full";
    engine.run_frame();
    EXPECT_TRUE(shows_text(engine, "Progress could not be saved: disk full"));

    engine.load_scene("menu");
    // Gives the scene change time to finish before the checks, which need the banner to have
    // outlived it.
    engine.run_frame();
    engine.run_frame();
    EXPECT_EQ(engine.active_scene_name(), "menu");
    EXPECT_TRUE(shows_text(engine, "Progress could not be saved: disk full"));

    store.problem.clear();
    engine.run_frame();
    // The menu scene builds nothing, so no Text at all may be visible, whatever its words.
    for (Text* shown : engine.find_scripts<Text>())
        EXPECT_FALSE(shown->visible()) << shown->text;
}

}  // namespace
}  // namespace vk
