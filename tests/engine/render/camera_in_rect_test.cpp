// A camera kept inside a UI rect: its viewport is the rect's share of the screen when it draws,
// whatever the window's size and shape, so the UI can frame it.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/camera_in_rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace vk {
namespace {

TEST(CameraInRect, TheViewportFollowsTheRectAtEveryScreenSize) {
    Engine engine{{.fixed_step = true}};
    SceneNode* canvas = engine.create_node("canvas");
    canvas->add_script<Canvas>();
    SceneNode* slot = canvas->create_child("slot");
    auto* rect = slot->add_script<RectTransform>();
    rect->anchor_min = rect->anchor_max = rect->pivot = {0.0f, 1.0f};  // from the top-left
    rect->anchored_position = {24.0f, -270.0f};
    rect->size_delta = {216.0f, 216.0f};
    SceneNode* eye = engine.create_node("map");
    auto* camera = eye->add_script<Camera>();
    camera->viewport = {0.5f, 0.5f, 0.1f, 0.1f};
    eye->add_script<CameraInRect>()->area = slot;

    const struct {
        glm::vec2 screen;
        glm::vec4 viewport;
    } cases[] = {
        {{1280, 720}, {24.0f / 1280, 234.0f / 720, 216.0f / 1280, 216.0f / 720}},
        // Twice as big: the canvas scales by 2, the slot keeps its share.
        {{2560, 1440}, {24.0f / 1280, 234.0f / 720, 216.0f / 1280, 216.0f / 720}},
        // A squarer window: scale 0.78125 (its width's), the slot still 24 units in and 270 down.
        {{1000, 800},
         {18.75f / 1000, (800.0f - 486.0f * 0.78125f) / 800, 168.75f / 1000, 168.75f / 800}},
    };
    for (const auto& c : cases) {
        Canvas::set_screen_size(c.screen);
        render_cameras(engine, {});
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(camera->viewport[i], c.viewport[i], 1e-4f) << c.screen.x << " " << i;
    }
    slot->destroy();
    engine.step_frame(1.0 / 60.0);
    render_cameras(engine, {});  // the rect gone: the last viewport stays
    EXPECT_NEAR(camera->viewport.x, 24.0f / 1280, 1e-4f);
    Canvas::set_screen_size(Canvas::kDefaultResolution);
}

}  // namespace
}  // namespace vk
