// The picture agrees with the physics: through the very matrices the renderer draws with, the
// car's left is on the left of the screen, what is ahead is up the screen, faces turned to the eye
// are the ones the renderer keeps, and holding left on a straight road swings the car (and the
// road ahead) the way a driver expects.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/window/scene_view.h"
#include "app/window/shape_mesh.h"
#include "engine/engine.h"
#include "engine/input/input_service.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/view_space.h"
#include "engine/ui/canvas.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/chase_rig.h"
#include "tests/race/chase_camera_view.h"

namespace vk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::ivec2 kFrameSize{1280, 720};

// Where a world point lands: -1 at the left / bottom edge of the picture, +1 at the right / top.
glm::vec2 on_screen(const SceneView& view, glm::vec3 world) {
    const glm::vec4 clip = view_projection(view) * glm::vec4(world, 1.0f);
    EXPECT_GT(clip.w, 0.0f) << "the point is behind the eye";
    return glm::vec2(clip) / clip.w;
}

// The chase view behind a car standing at `car` with its nose along `nose`.
SceneView chase_view(glm::vec3 car, glm::vec3 nose) {
    ChaseRig camera;
    camera.update(car, nose, kFrame);
    return chase_camera_view(camera, kFrameSize);
}

// A Camera script put where the chase view's eye is, looking the same way: a scene's own camera
// must show the same picture.
struct SceneCamera {
    Engine engine{{.fixed_step = true}};
    SceneView view;
    explicit SceneCamera(const SceneView& chase) {
        SceneNode* node = engine.create_node("main_camera");
        node->set_position(chase.eye);
        node->set_rotation(glm::quatLookAtLH(chase.forward, glm::vec3(0.0f, 1.0f, 0.0f)));
        view = camera_view(*node->add_script<Camera>(), kFrameSize);
    }
};

TEST(ViewHandedness, TheCarsLeftIsOnTheLeftOfTheScreenAndAheadIsUpIt) {
    // A car facing +Z, and one turned to face +X: its left is then +Z.
    struct Case {
        const char* name;
        glm::vec3 nose;
        glm::vec3 left;
    };
    const Case cases[] = {{"along +Z", {0, 0, 1}, {-1, 0, 0}}, {"along +X", {1, 0, 0}, {0, 0, 1}}};
    const glm::vec3 car(4.0f, 1.0f, 20.0f);
    for (const Case& c : cases) {
        const SceneView chase = chase_view(car, c.nose);
        const SceneCamera scene_camera(chase);
        for (const SceneView* view : {&chase, &scene_camera.view}) {
            const char* which = view == &chase ? "chase view" : "scene camera";
            const glm::vec2 middle = on_screen(*view, car);
            EXPECT_NEAR(middle.x, 0.0f, 0.02f) << c.name << ", " << which;
            EXPECT_LT(on_screen(*view, car + c.left * 2.0f).x, -0.1f) << c.name << ", " << which;
            EXPECT_GT(on_screen(*view, car - c.left * 2.0f).x, 0.1f) << c.name << ", " << which;
            // The road ahead climbs the screen towards the horizon, straight up the middle.
            const glm::vec2 ahead = on_screen(*view, car + c.nose * 60.0f);
            EXPECT_GT(ahead.y, middle.y + 0.1f) << c.name << ", " << which;
            EXPECT_NEAR(ahead.x, 0.0f, 0.02f) << c.name << ", " << which;
            EXPECT_GT(on_screen(*view, car + glm::vec3(0, 2, 0)).y, middle.y) << which;
        }
    }
}

// Signed area on screen: positive when the corners go round counter-clockwise.
float screen_turn(const SceneView& view, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec2 p = on_screen(view, a), q = on_screen(view, b), r = on_screen(view, c);
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// Back-face culling keeps the faces the renderer calls front: every box face turned to the eye
// must come out wound that way, or the car is drawn inside out.
TEST(ViewHandedness, FacesTurnedToTheEyeAreWoundAsTheRendererCallsFront) {
    const glm::vec3 box_at(0.0f, 1.0f, 0.0f);
    const SceneView chase = chase_view(box_at, {0, 0, 1});
    const SceneCamera scene_camera(chase);
    const std::vector<MeshVertex> box = build_shape_mesh(MeshShape::Box);
    for (const SceneView* view : {&chase, &scene_camera.view}) {
        int seen = 0;
        for (size_t i = 0; i + 2 < box.size(); i += 3) {
            const glm::vec3 a = box[i].position + box_at, b = box[i + 1].position + box_at,
                            c = box[i + 2].position + box_at;
            if (glm::dot(box[i].normal, view->eye - a) <= 0.0f) continue;  // turned away
            ++seen;
            const bool clockwise = screen_turn(*view, a, b, c) < 0.0f;
            EXPECT_EQ(clockwise, kFrontFacesClockwise) << "triangle " << i / 3;
        }
        EXPECT_GE(seen, 4);  // the back and the top, two triangles each
    }
}

// A straight road, a car on it and the race's control canvas driving it.
struct StraightRoad : ::testing::Test {
    Engine engine{{.fixed_step = true}};
    VehicleController* car = nullptr;
    ControlCanvas* controls = nullptr;
    ChaseRig chase;

    void SetUp() override {
        PhysicsLayers::reset();
        Log::clear();
        Canvas::set_screen_size(Canvas::kDefaultResolution);
        input_service().release_all();
        SceneNode* road = engine.create_node("road");
        road->set_layer(layers::Ground);
        road->set_position({0, -0.5f, 0});
        road->add_script<Collider>()->size = {400, 1, 2000};
        SceneNode* root = engine.create_node("car");
        root->set_position({0, 0.8f, -900});
        build_car(*root, CarHandling{});
        car = root->get_script<VehicleController>();
        controls = &build_control_canvas(*engine.create_node("controls"));
        controls->target = car;
    }
    void TearDown() override { PhysicsLayers::reset(); }

    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) {
            engine.run_frame();
            chase.update(car->node().position(), car->node().forward(), kFrame);
        }
    }
    SceneView view() const { return chase_camera_view(chase, kFrameSize); }
};

TEST_F(StraightRoad, HoldingLeftForASecondTurnsTheCarAndThePictureToTheLeft) {
    car->switch_engine(true);
    controls->gas->set_pressed(true);
    seconds(4.0f);
    ASSERT_GT(car->speed(), 50.0f);
    const glm::vec3 start = car->node().position();
    ASSERT_NEAR(car->node().forward().x, 0.0f, 0.02f);  // straight down the road, along +Z
    const glm::vec3 road_ahead = start + glm::vec3(0.0f, -0.8f, 150.0f);
    const SceneView before = view();
    const glm::vec2 road_before = on_screen(before, road_ahead);

    controls->left->set_pressed(true);
    seconds(1.0f);
    EXPECT_LT(car->steer_input, -0.9f);
    // The nose swings from +Z towards -X, the driver's left, and the car goes that way.
    const glm::vec3 nose = car->node().forward();
    const glm::vec3 now = car->node().position();
    EXPECT_LT(nose.x, -0.15f);
    EXPECT_LT(now.x, start.x - 1.0f);
    // Seen from where the view was, the car has moved off to the left.
    EXPECT_LT(on_screen(before, now).x, on_screen(before, start).x - 0.05f);
    // The chase view keeps the car near the middle: there its nose points left of its tail,
    // and the road that was straight ahead slides right as the view swings after the car.
    const SceneView after = view();
    EXPECT_LT(on_screen(after, now + nose * 2.0f).x, on_screen(after, now - nose * 2.0f).x - 0.02f);
    EXPECT_GT(on_screen(after, road_ahead).x, road_before.x + 0.1f);
}

}  // namespace
}  // namespace vk
