#include "scenes/all_scenes.h"

#include "engine/engine.h"
#include "scenes/car_lab_scene.h"
#include "scenes/dev_scenes.h"
#include "scenes/startup_scene.h"

namespace vk {

void register_all_scenes(Engine& engine) {
    engine.register_scene("startup", build_startup_scene);
    register_dev_scenes(engine);
    engine.register_scene("car_lab", build_car_lab_scene);
}

}  // namespace vk
