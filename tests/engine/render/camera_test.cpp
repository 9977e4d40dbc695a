// Cameras: which one is the main camera, the depth order of the render pass, the before/after
// notifications around each camera's drawing, and the view the renderer gets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"

namespace vk {
namespace {

// Builds small scenes of tagged and untagged cameras in a fresh Engine, then checks which camera
// is picked as main, the order they draw in, and the matrices they hand out. This helper makes one
// node with one camera, setting the tag before the script is added. The render pass tests have
// subscribers and the draw callback append to one journal of strings, so a single comparison
// proves both who took part and in what order. RenderSettings is reached through static calls, so
// the test that changes it resets it at both ends.
Camera* add_camera(Engine& engine, const std::string& name, float depth, bool main = false) {
    SceneNode* node = engine.create_node(name);
    if (main) node->set_tag(Camera::kMainCameraTag);
    Camera* camera = node->add_script<Camera>();
    camera->depth = depth;
    return camera;
}

// Keeps the order of the list and swaps pointers for node names, so a failed comparison prints
// something readable.
std::vector<std::string> names(const std::vector<Camera*>& cameras) {
    std::vector<std::string> out;
    for (Camera* camera : cameras)
        out.push_back(camera->node().name());
    return out;
}

TEST(RenderCamera, MainIsTheFirstRenderingCameraTaggedMainCamera) {
    Engine engine({.fixed_step = true});
    EXPECT_EQ(Camera::main(), nullptr);

    add_camera(engine, "minimap", 1.0f);
    EXPECT_EQ(Camera::main(), nullptr);  // untagged cameras never count

    // These two are created before main_view with the same tag and depth, so only being off can
    // rule them out: one through its script, the other through its node.
    Camera* switched_off = add_camera(engine, "start_cam", 0.0f, true);
    switched_off->set_enabled(false);
    Camera* hidden = add_camera(engine, "cutscene_cam", 0.0f, true);
    hidden->node().set_active(false);
    Camera* view = add_camera(engine, "main_view", 0.0f, true);
    Camera* second = add_camera(engine, "spare_view", 0.0f, true);
    EXPECT_EQ(Camera::main(), view);

    view->set_enabled(false);
    EXPECT_EQ(Camera::main(), second);
    // With equal depths the earliest created candidate wins, so start_cam takes the role back from
    // spare_view as soon as it is enabled.
    switched_off->set_enabled(true);
    EXPECT_EQ(Camera::main(), switched_off);
}

TEST(RenderCamera, AllActiveAreInDepthOrder) {
    Engine engine({.fixed_step = true});
    add_camera(engine, "minimap", 1.0f);
    add_camera(engine, "main_view", -1.0f, true);
    add_camera(engine, "overlay_a", 5.0f);
    // Same depth as overlay_a: ties must keep creation order.
    add_camera(engine, "overlay_b", 5.0f);
    // NAN compares false with everything, which would upset a plain sort by depth. The expected
    // list puts this camera between -1 and 1, where a depth of 0 would go.
    add_camera(engine, "broken_depth", NAN);
    // The lowest depth here, so it would head the list if disabled cameras were counted.
    add_camera(engine, "off", -10.0f)->set_enabled(false);
    EXPECT_EQ(names(Camera::all_active()),
              (std::vector<std::string>{"main_view", "broken_depth", "minimap", "overlay_a",
                                        "overlay_b"}));
}

// The minimap draws without fog while the main view keeps it: the pattern before/after-render
// exists for.
TEST(RenderCamera, RenderPassRaisesBeforeAndAfterAroundEachCamera) {
    RenderSettings::reset();
    Engine engine({.fixed_step = true});
    // Created before the main view but deeper, so the journal can only start with main_view if the
    // pass sorts by depth.
    Camera* minimap = add_camera(engine, "minimap", 1.0f);
    Camera* view = add_camera(engine, "main_view", 0.0f, true);
    Camera* overlay = add_camera(engine, "overlay", 2.0f);
    RenderSettings::current().fog = true;

    // The subscribers and the render hook hold references to these locals, so the frame has to run
    // while they are in scope.
    std::vector<std::string> journal;
    bool fog_before_minimap = false;
    minimap->before_render.subscribe(
        [&] {
            journal.push_back("minimap:before");
            // Save the fog setting before switching it off, so the after notification restores
            // what was found instead of assuming it was on.
            fog_before_minimap = RenderSettings::current().fog;
            RenderSettings::current().fog = false;
        },
        minimap);
    minimap->after_render.subscribe(
        [&] {
            journal.push_back("minimap:after");
            RenderSettings::current().fog = fog_before_minimap;
        },
        minimap);
    view->before_render.subscribe([&] { journal.push_back("main_view:before"); });
    view->after_render.subscribe([&] { journal.push_back("main_view:after"); });
    overlay->before_render.subscribe([&] { journal.push_back("overlay:before"); });

    // The pass runs from the engine's own frame here, and the single run_frame below must give
    // each camera exactly one turn.
    engine.set_render_hook([&] {
        render_cameras(engine, [&](Camera& camera) {
            journal.push_back(camera.node().name() +
                              ":draw fog=" + (RenderSettings::current().fog ? "on" : "off"));
        });
    });
    engine.run_frame();

    // The overlay draws with fog on, which shows the minimap's setting was undone before the next
    // camera and not merely at the end of the pass. It has no after subscriber, so the journal
    // ends at its draw.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"main_view:before", "main_view:draw fog=on",
                                        "main_view:after", "minimap:before", "minimap:draw fog=off",
                                        "minimap:after", "overlay:before", "overlay:draw fog=on"}));
    EXPECT_TRUE(RenderSettings::current().fog);
    RenderSettings::reset();
}

TEST(RenderCamera, CamerasSwitchedOffDuringThePassAreSkipped) {
    Engine engine({.fixed_step = true});
    Camera* view = add_camera(engine, "main_view", 0.0f, true);
    Camera* shaker = add_camera(engine, "shaking_cam", 1.0f);
    Camera* last = add_camera(engine, "last", 2.0f);

    std::vector<std::string> journal;
    // The main view hands over to the shake camera, which switches itself off again at once.
    view->before_render.subscribe([&] { last->node().set_active(false); });
    // Disabling itself here costs this camera its draw but not its after notification, so whatever
    // a before subscriber changed can still be put back.
    shaker->before_render.subscribe([&] {
        journal.push_back("shaking_cam:before");
        shaker->set_enabled(false);
    });
    shaker->after_render.subscribe([&] { journal.push_back("shaking_cam:after"); });
    render_cameras(engine, [&](Camera& camera) { journal.push_back(camera.node().name()); });
    // A pass without a draw (headless) still raises the notifications.
    render_cameras(engine, {});

    // All three entries come from the first pass. In the second, shaking_cam and last are already
    // off, and the main view's before subscriber writes nothing.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"main_view", "shaking_cam:before", "shaking_cam:after"}));
}

TEST(RenderCamera, ViewLooksAlongTheNodesForward) {
    Engine engine({.fixed_step = true});
    Camera* camera = add_camera(engine, "chase_cam", 0.0f, true);
    camera->node().set_position({0, 2, -10});
    camera->node().set_local_scale({3, 3, 3});  // must not stretch the view

    // The camera's own frame, in the game's space: ahead is +Z, its right +X.
    const glm::mat4 view = camera->view_matrix();
    // The offset from the camera is (0, 0, 10), so view z must be +10: depth grows forwards in
    // this view space.
    const glm::vec4 ahead = view * glm::vec4(0, 2, 0, 1);  // 10 ahead of the camera
    const glm::vec4 right = view * glm::vec4(4, 2, -10, 1);
    // If the node's scale of 3 reached the view, this would read about 3.33.
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_NEAR(right.x, 4.0f, 1e-4f);

    camera->node().set_euler_angles({0, 90, 0});  // now facing +X: its right is -Z
    const glm::vec4 turned = camera->view_matrix() * glm::vec4(10, 2, -10, 1);
    EXPECT_NEAR(turned.z, 10.0f, 1e-4f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-4f);
    // From z -10 to z -14 is 4 units along -Z, the camera's right after the turn, so view x is 4.
    EXPECT_NEAR((camera->view_matrix() * glm::vec4(0, 2, -14, 1)).x, 4.0f, 1e-4f);

    // A point ahead lands inside the clip volume.
    const glm::vec4 clip = camera->projection_matrix(16.0f / 9.0f) * turned;
    // The turned point is (0, 0, 10, 1) in view space, on the camera's axis, so only w and depth
    // need checking.
    EXPECT_GT(clip.w, 0.0f);
    EXPECT_LT(std::abs(clip.z / clip.w), 1.0f);
}

TEST(RenderCamera, BadSettingsStillGiveADrawableProjection) {
    Engine engine({.fixed_step = true});
    Camera* camera = add_camera(engine, "cam", 0.0f);
    // All three settings stay bad for every aspect below, and far also lies below near, so the
    // projection must cope with them together.
    camera->field_of_view = NAN;
    camera->near_clip = -1.0f;
    camera->far_clip = -5.0f;
    for (float aspect : {0.0f, -2.0f, NAN, INFINITY}) {
        const glm::mat4 projection = camera->projection_matrix(aspect);
        // glm indexes the column first; all sixteen entries are checked because one NAN is enough
        // to spoil a transformed point.
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                EXPECT_TRUE(std::isfinite(projection[column][row])) << aspect;
    }
}

}  // namespace
}  // namespace vk
