// The touch viewers: the drag camera's pitch limits, its lock after a drag and its respect for the
// UI, the car turned by a sideways drag, the steady orbit, and two fingers leaving all three alone.
#include <cmath>

#include <glm/geometric.hpp>

#include "menus/touch_viewers.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace vk {
namespace {

// Feeds finger presses, moves and lifts into a UI test scene and checks how far the menu's viewers
// turn. Each stage of a drag gets a frame of its own, since the scripts look at the fingers once
// per frame. Drag cameras start at a yaw of 30 degrees with one decoration node, which shows
// whether a drag is under way: it is hidden from the press to the lift.
struct TouchViewersTest : testing::UiScene {
    void frame() { engine.step_frame(1.0 / 60.0); }
    // One finger pressed at `from`, moved by `by` in one frame, and lifted.
    void drag(glm::vec2 from, glm::vec2 by, int finger = 1) {
        ui_input().pointer_down(finger, from);
        frame();
        ui_input().pointer_move(finger, from + by);
        frame();
        ui_input().pointer_up(finger, from + by);
        frame();
    }
    CameraRotateAround* drag_camera(float pitch) {
        SceneNode* node = engine.create_node("drag_camera");
        node->set_euler_angles({pitch, 30.0f, 0.0f});
        auto* camera = node->add_script<CameraRotateAround>();
        // Each call puts a new node in the fixture's pointer, so a test that makes several cameras
        // destroys the old decoration before the next call.
        decoration = engine.create_node("decoration");
        camera->ItemsToTurnOff.emplace_back(decoration);
        frame();  // its first frame reads the pitch
        return camera;
    }
    SceneNode* decoration = nullptr;
};

TEST_F(TouchViewersTest, APitchDragStopsAtTheLimits) {
    const struct {
        const char* name;
        float dy;
        float pitch;
    } cases[] = {{"up 100", 100.0f, 0.0f}, {"down 100", -100.0f, 40.0f}, {"down 2", -2.0f, 30.0f}};
    for (const auto& c : cases) {
        CameraRotateAround* camera = drag_camera(20.0f);
        drag({600, 300}, {0, c.dy});
        EXPECT_FLOAT_EQ(camera->_currentXRotation, c.pitch) << c.name;
        EXPECT_NEAR(camera->node().euler_angles().x, c.pitch, 1e-3f) << c.name;
        // Removed before the next case, so that its drag moves a single camera.
        camera->node().destroy();
        decoration->destroy();
        frame();
    }
}

TEST_F(TouchViewersTest, ASidewaysDragTurnsTheCameraAndHidesTheDecorationsMeanwhile) {
    CameraRotateAround* camera = drag_camera(20.0f);
    camera->rotationSpeed = 0.5f;
    ui_input().pointer_down(1, {600, 300});
    frame();
    // The decorations go at the press, before the finger has moved.
    EXPECT_FALSE(decoration->active_self());
    ui_input().pointer_move(1, {640, 300});
    frame();
    // The yaw goes from 30 to 50.
    EXPECT_NEAR(camera->node().euler_angles().y, 50.0f, 1e-3f);  // 40 px at half a degree each
    ui_input().pointer_up(1, {640, 300});
    frame();
    EXPECT_TRUE(decoration->active_self());
}

TEST_F(TouchViewersTest, ANewDragCountsOnlyHalfASecondAfterTheLastOne) {
    CameraRotateAround* camera = drag_camera(20.0f);
    drag({600, 300}, {0, -2});
    EXPECT_FALSE(camera->isDone);
    // Follows at once, while isDone is still false. It would have reached 40, within the limits,
    // so the unchanged 30 is due to the lock.
    drag({600, 300}, {0, -2});
    EXPECT_FLOAT_EQ(camera->_currentXRotation, 30.0f);  // the second drag was ignored
    // 30 frames are half a second, after which the lock opens.
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(camera->isDone);
    drag({600, 300}, {0, -2});
    EXPECT_FLOAT_EQ(camera->_currentXRotation, 40.0f);
}

TEST_F(TouchViewersTest, ADragThatStartsOnAButtonLeavesTheCameraAlone) {
    CameraRotateAround* camera = drag_camera(20.0f);
    button_box(canvas_node, "button", {100, 100}, {200, 100});
    const glm::quat before = camera->node().rotation();
    ui_input().pointer_down(1, {150, 150});
    frame();
    EXPECT_TRUE(decoration->active_self());
    // A drag 100 pixels up would pitch a free camera to its limit, so the unchanged rotation comes
    // from where the press began.
    ui_input().pointer_move(1, {150, 250});
    frame();
    ui_input().pointer_up(1, {150, 250});
    frame();
    EXPECT_EQ(camera->node().rotation(), before);
    // A drag that was ignored does not start the half-second lock either.
    EXPECT_TRUE(camera->isDone);
}

TEST_F(TouchViewersTest, ASidewaysDragTurnsTheCarAboutItsUpAxis) {
    SceneNode* car = engine.create_node("car");
    auto* turner = car->add_script<rotateChar>();
    turner->rotateSpeed = 30.0f;
    turner->RotateSpeedTouch = 2.0f;
    drag({600, 300}, {100, 40});
    // 30 × (100 × 2) × −0.017453292 degrees, whatever the finger did up and down
    EXPECT_NEAR(car->euler_angles().y, 360.0f - 104.72f, 1e-2f);
    EXPECT_NEAR(car->euler_angles().x, 0.0f, 1e-3f);
    // Cleared at the lift, so the next drag is not measured from where this one ended.
    EXPECT_EQ(turner->lastRotPosition, glm::vec2(0.0f));
}

TEST_F(TouchViewersTest, TheOrbitCirclesItsCentreAtItsSpeedAndLooksAtIt) {
    SceneNode* target = engine.create_node("stand");
    target->set_position({5, 0, 0});
    SceneNode* eye = engine.create_node("eye");
    auto* orbit = eye->add_script<OrbitViewer>();
    EXPECT_FALSE(orbit->OrbitEnabled);
    orbit->SetTransform(target);
    // The centre lies 1 above the target's position and the eye starts 3 from it along z. Both are
    // set inside the call, before any frame.
    EXPECT_EQ(orbit->TargetPos, glm::vec3(5, 1, 0));
    EXPECT_EQ(eye->position(), glm::vec3(5, 1, 3));
    for (int i = 0; i < 60; ++i)
        frame();  // one second: 20 degrees
    const glm::vec3 arm = eye->position() - orbit->TargetPos;
    EXPECT_NEAR(glm::length(arm), 3.0f, 1e-3f);
    // The arm began along +z, so its z part divided by its length is the cosine of the angle
    // covered: 3 × cos 20° is about 2.82.
    EXPECT_NEAR(glm::degrees(std::acos(arm.z / 3.0f)), 20.0f, 0.05f);
    // Two unit vectors have a dot product of 1 when they point the same way, here from the eye to
    // the centre.
    EXPECT_NEAR(glm::dot(eye->forward(), -arm / 3.0f), 1.0f, 1e-4f);
    // The same target again does not put the viewer back at its start.
    const glm::vec3 at = eye->position();
    orbit->SetTransform(target);
    EXPECT_EQ(eye->position(), at);
}

TEST_F(TouchViewersTest, TwoFingersLeaveEveryViewerAlone) {
    CameraRotateAround* camera = drag_camera(20.0f);
    SceneNode* car = engine.create_node("car");
    car->add_script<rotateChar>()->rotateSpeed = 30.0f;
    const glm::quat camera_before = camera->node().rotation();
    // Both fingers go down before the frame, so no frame sees one finger alone and takes it for a
    // drag.
    ui_input().pointer_down(1, {600, 300});
    ui_input().pointer_down(2, {700, 300});
    frame();
    // Both fingers move by the same 50 and 80 pixels, sideways and up, which from a single finger
    // would turn the camera and the car.
    ui_input().pointer_move(1, {650, 380});
    ui_input().pointer_move(2, {750, 380});
    frame();
    ui_input().pointer_up(1, {650, 380});
    ui_input().pointer_up(2, {750, 380});
    frame();
    EXPECT_EQ(camera->node().rotation(), camera_before);
    EXPECT_TRUE(decoration->active_self());
    // Still true: no drag was begun, so no lock was started.
    EXPECT_TRUE(camera->isDone);
    EXPECT_EQ(car->rotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace vk
