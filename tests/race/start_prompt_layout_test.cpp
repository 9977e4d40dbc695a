// Where "PRESS ENTER" sits on the first picture of a race: below the car the chase view shows,
// never over it, for every car on the first level of each list.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include <glm/vec4.hpp>

#include "app/window/scene_view.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "race/chase_rig.h"
#include "tests/race/chase_camera_view.h"
#include "scenes/content/load_content.h"
#include "scenes/race_content_files.h"
#include "state/saved_keys.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

const Content& data_content() {
    static const Content content = load_content(VK_SOURCE_DATA_DIR);
    return content;
}

struct StartPromptLayout : RaceFixture {
    StartPromptLayout() { content = race_content_from(data_content()); }
};

// The lowest pixel row (from the bottom of the frame) any corner of the car's colliders lands on.
float car_bottom_on_screen(const SceneNode& car, const SceneView& view, glm::vec2 frame) {
    std::vector<Collider*> colliders;
    car.get_scripts_in_children<Collider>(colliders);
    const glm::mat4 clip = view_projection(view);
    float lowest = std::numeric_limits<float>::max();
    for (const Collider* collider : colliders) {
        if (collider->shape != ColliderShape::Box || collider->is_trigger) continue;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                 corner & 4 ? 0.5f : -0.5f};
            const glm::vec3 local = collider->center + sign * collider->size;
            const glm::vec4 at = clip * glm::vec4(collider->node().transform_point(local), 1.0f);
            if (at.w <= 0.0f) continue;
            lowest = std::min(lowest, (at.y / at.w * 0.5f + 0.5f) * frame.y);
        }
    }
    return lowest;
}

TEST_F(StartPromptLayout, TheStartButtonSitsBelowTheCarForEveryCar) {
    const glm::vec2 frame(1280, 720);
    Canvas::set_screen_size(frame);
    for (int mode = 1; mode <= 3; ++mode)
        for (int car_number = 1; car_number < static_cast<int>(content.players.size());
             ++car_number) {
            prefs.set_int(keys::weapon_sel_1, car_number);
            load_race(1, mode);
            frames(30);
            VehicleController* car = player_car();
            ASSERT_NE(car, nullptr);
            // The chase view as the window has it after half a second at the start.
            ChaseRig rig;
            for (int i = 0; i < 30; ++i)
                rig.update(car->node().position(), car->node().forward(), 1.0f / 60.0f,
                           &engine.active_scene().physics(), &car->node());
            const SceneView view = chase_camera_view(rig, glm::ivec2(frame));
            const float car_bottom = car_bottom_on_screen(car->node(), view, frame);
            ASSERT_LT(car_bottom, frame.y) << "car " << car_number << " is not in the picture";

            SceneNode* button = engine.find_by_name("start_button");
            ASSERT_NE(button, nullptr);
            const UiRect rect = ui_screen_rect_of(*button);
            EXPECT_LT(rect.max.y, car_bottom)
                << "list " << mode << ", car " << car_number << ": the button's top at "
                << rect.max.y << " px, the car's bottom at " << car_bottom << " px";
        }
}

}  // namespace
}  // namespace vk
