/*
 * Binds scene names to the functions that fill a Scene.
 */
#include "scenes/all_scenes.h"

#include "engine/engine.h"
#include "scenes/car_lab_scene.h"
#include "scenes/dev_scenes.h"
#include "scenes/race_scene.h"
#include "scenes/startup_scene.h"

namespace vk {

void register_all_scenes(Engine& engine) {
    engine.register_scene("startup", build_startup_scene);
    register_dev_scenes(engine);
    engine.register_scene("car_lab", build_car_lab_scene);
}

void register_race_scenes(Engine& engine, std::shared_ptr<const RaceContent> content) {
    // Each lambda holds its own shared_ptr copy, so the content outlives the caller's reference.
    // It is dereferenced when the scene is built, so it must not be null.
    engine.register_scene("2", [content](Scene& scene) { build_race_scene(scene, *content); });
    engine.register_scene("main_menu",
                          [content](Scene& scene) { build_main_menu_scene(scene, *content); });
}

}  // namespace vk
