/*
 * Lays the track out along +Z from box pieces, then stands trigger zones on it and puts a drivable
 * car at its start. Progress is reported only through the log: each zone script waits for a node
 * tagged "Player" to enter, while the odometer on the car measures its distance every frame. Each
 * of these scripts writes its line once and then stays quiet.
 */
#include "scenes/car_lab_scene.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"
#include "scenes/car_lab_scenery.h"
#include "scenes/race_cameras.h"

namespace vk {

namespace {

// Writes a log line the first time the player's car drives into its zone.
class lab_zone : public Script {
public:
    explicit lab_zone(std::string line) : line_(std::move(line)) {}
    void on_trigger_enter(SceneNode& other) override {
        // The tag is tested before said_ is set, so another node entering first does not use up
        // the line.
        if (said_ || other.tag() != "Player") return;
        said_ = true;
        Log::write(line_);
    }

private:
    std::string line_;
    bool said_ = false;
};

// Notes when the car has come 30 m from where it started.
class lab_odometer : public Script {
public:
    void before_first_frame() override { start_ = node().position(); }
    void every_frame() override {
        // Straight-line distance from the start, height included, not metres driven: circling near
        // the start never reaches 30.
        if (said_ || glm::length(node().position() - start_) < 30.0f) return;
        said_ = true;
        Log::write("car_lab: passed 30 m");
    }

private:
    glm::vec3 start_{0.0f};
    bool said_ = false;
};

SceneNode* road_piece(Scene& scene, const char* name, glm::vec3 centre, glm::vec3 size,
                      float pitch_degrees = 0.0f, TrackPaint paint = TrackPaint::Asphalt) {
    SceneNode* node = scene.create_node(name);
    node->set_layer(layers::Ground);
    node->set_tag("Ground");
    node->set_position(centre);
    node->set_euler_angles({pitch_degrees, 0.0f, 0.0f});
    node->add_script<Collider>()->size = size;
    paint_road_piece(*node, size, paint);
    return node;
}

SceneNode* zone(Scene& scene, const char* name, const char* tag, glm::vec3 centre, glm::vec3 size,
                std::string line) {
    SceneNode* node = scene.create_node(name);
    node->set_layer(layers::Trigger);
    node->set_tag(tag);
    node->set_position(centre);
    auto* collider = node->add_script<Collider>();
    collider->size = size;
    collider->is_trigger = true;
    node->add_script<lab_zone>(std::move(line));
    return node;
}

}  // namespace

void build_car_lab_scene(Scene& scene) {
    // A box's top is half its height above its centre, so -0.5 puts the road at y = 0. This piece
    // ends at z = 14 + 54 = 68 and the landing begins at 142 - 60 = 82; the surroundings take the
    // same two numbers for the gap, so change them together.
    road_piece(scene, "run_up", {0, -0.5f, 14}, {12, 1, 108});
    // Negative pitch lifts the +Z end: the top face climbs from just under the road, near z = 52,
    // to about 4 m near z = 68.
    road_piece(scene, "ramp", {0, 1.5f, 60}, {8, 1, 16}, -15.0f, TrackPaint::Ramp);
    road_piece(scene, "landing", {0, -0.5f, 142}, {80, 1, 120});

    zone(scene, "checkpoint_1", "checkPoint", {0, 2, 30}, {12, 4, 2}, "car_lab: checkpoint 1");
    zone(scene, "checkpoint_2", "checkPoint", {0, 2, 110}, {40, 6, 2}, "car_lab: checkpoint 2");
    zone(scene, "finish", "win", {20, 2, 172}, {30, 6, 24}, "car_lab: finish");
    add_gate(scene, "checkpoint_1_gate", {0, 0, 30}, 12, 5, false);
    add_gate(scene, "checkpoint_2_gate", {0, 0, 110}, 40, 7, false);
    add_gate(scene, "finish_gate", {20, 0, 160}, 30, 7, true);
    add_car_lab_surroundings(scene, 68.0f, 82.0f);

    SceneNode* car = scene.create_node("player_car");
    car->set_tag("Player");
    car->set_position({0, 1, -30});
    build_car(*car, CarHandling{});
    car->add_script<lab_odometer>();
    // build_car has to run first, as it adds the controller fetched here.
    auto* controller = car->get_script<VehicleController>();
    controller->switch_engine(true);

    ControlCanvas& canvas = build_control_canvas(*scene.create_node("control_canvas"));
    canvas.target = controller;
    build_chase_camera(scene);
}

}  // namespace vk
