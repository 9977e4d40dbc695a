/*
 * Builds a trigger zone and, beside it, the switched-off cutscene node its CutsceneManager points
 * to. Under that node stand a camera, a car node holding a stripped copy of each car numbered from
 * 1, and a resume point. The keyed poses become curves in one clip, which the Animator on the
 * cutscene node applies to the camera and car nodes by name. The copies get no motion of their
 * own: the clip moves their shared parent.
 */
#include "scenes/cutscene_builder.h"

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene_node.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/wheel_collider.h"
#include "race/car_to_on_cutscene.h"
#include "race/cutscene_manager.h"
#include "race/cutscene_playback.h"
#include "scenes/content/content_builders.h"

namespace vk {

namespace {

// A smooth curve through the keys: each key's slope points from the key before to the key after,
// so the copy and the camera sweep through them instead of stopping at each.
AnimationCurve through(const std::vector<TimedPose>& keys, float (*value)(const Pose&)) {
    // The first and last keys have one neighbour, so their slope runs between it and themselves.
    // Values 0, 4, 6 at times 0, 1, 2 get slopes 4, 3 and 2.
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys.size(); ++i) {
        const size_t before = i == 0 ? i : i - 1;
        const size_t after = i + 1 < keys.size() ? i + 1 : i;
        const float span = keys[after].time - keys[before].time;
        // The span is zero for a lone key or where the neighbours share one time; a flat slope
        // then avoids dividing by zero.
        const float slope =
            span > 0.0f ? (value(keys[after].pose) - value(keys[before].pose)) / span : 0.0f;
        frames.push_back({keys[i].time, value(keys[i].pose), slope, slope});
    }
    return AnimationCurve(std::move(frames));
}

// `target` is the name of the child node the tracks move. With `turns` false no rotation is keyed,
// as for the camera.
void add_pose_tracks(AnimationClip& clip, const std::vector<TimedPose>& keys,
                     const std::string& target, bool turns) {
    clip.add_track(TrackProperty::PositionX,
                   through(keys, [](const Pose& p) { return p.position.x; }), target);
    clip.add_track(TrackProperty::PositionY,
                   through(keys, [](const Pose& p) { return p.position.y; }), target);
    clip.add_track(TrackProperty::PositionZ,
                   through(keys, [](const Pose& p) { return p.position.z; }), target);
    if (!turns) return;
    clip.add_track(TrackProperty::EulerX, through(keys, [](const Pose& p) { return p.rotation.x; }),
                   target);
    clip.add_track(TrackProperty::EulerY, through(keys, [](const Pose& p) { return p.rotation.y; }),
                   target);
    clip.add_track(TrackProperty::EulerZ, through(keys, [](const Pose& p) { return p.rotation.z; }),
                   target);
}

// The car's looks alone: the copy is moved by the timeline, so it keeps no body, colliders or
// drive. It is built switched off, so none of them has reached the physics world yet.
void strip_to_looks(SceneNode& car) {
    // Everything is gathered first and destroyed after, so no search runs over a car already half
    // taken apart.
    std::vector<Collider*> colliders;
    car.get_scripts_in_children<Collider>(colliders, true);
    std::vector<Script*> physics(colliders.begin(), colliders.end());
    std::vector<WheelCollider*> wheels;
    car.get_scripts_in_children<WheelCollider>(wheels, true);
    physics.insert(physics.end(), wheels.begin(), wheels.end());
    if (auto* drive = car.get_script<VehicleController>()) physics.push_back(drive);
    if (auto* body = car.get_script<RigidBody>()) physics.push_back(body);
    for (Script* script : physics)
        destroy(script);
}

// One driver and one flame serve all the copies; the three lists, indexed by car number, give each
// copy's model and the seat and exhaust nodes made for it.
void build_car_copies(SceneNode& car_root, const std::map<int, CarData>& cars) {
    auto* shown = car_root.add_script<CarToOnCutscene>();
    // The driver sits unseen behind the dark windows; the exhaust flame burns through the jump.
    SceneNode* driver = car_root.create_child("Driver");
    SceneNode* flame = car_root.create_child("CarParticle");
    add_coloured_mesh(*flame, MeshShape::Box, {0.8f, 0.25f, 0.7f}, {1.0f, 0.55f, 0.1f, 1.0f});
    shown->Driver = driver;
    shown->CarParticle = flame;

    // A copy of every car that loaded, so whichever the player drives flies the jump.
    const size_t count = cars.empty() ? 1 : static_cast<size_t>(cars.rbegin()->first) + 1;
    // Cars 1 and 3 give four slots, with 0 and 2 left empty: the map is ordered, so its last key
    // is the highest number.
    shown->CutsceneCar.assign(count, Ref<SceneNode>());
    shown->DriverParent.assign(count, Ref<SceneNode>());
    shown->CarParticleParent.assign(count, Ref<SceneNode>());
    for (const auto& [number, car] : cars) {
        if (number < 1) continue;
        SceneNode* model = car_root.create_child("cutscene_car_" + std::to_string(number));
        // Must come before build_car_model, as strip_to_looks counts on the parts being added to a
        // switched-off node.
        model->set_active(false);
        build_car_model(*model, car);
        strip_to_looks(*model);
        // Offsets follow the car's size, with the rear towards -z: a body 0.7 high and 4.2 long
        // puts the seat at y 0.9, z -0.21 and the exhaust at z -2.5.
        const glm::vec3 body = car.handling.body_size;
        SceneNode* seat = model->create_child("driver_seat");
        seat->set_local_position({-0.35f, body.y * 0.5f + 0.55f, -body.z * 0.05f});
        SceneNode* exhaust = model->create_child("exhaust");
        exhaust->set_local_position({0.0f, 0.0f, -body.z * 0.5f - 0.4f});
        shown->CutsceneCar[number] = model;
        shown->DriverParent[number] = seat;
        shown->CarParticleParent[number] = exhaust;
    }
}

}  // namespace

SceneNode* build_cutscene(SceneNode& level_root, const CutsceneData& data,
                          const std::map<int, CarData>& cars) {
    SceneNode* zone = level_root.create_child(data.name);
    zone->set_tag("Cutscene");
    zone->set_layer(layers::Trigger);
    zone->set_local_position(data.pose.position);
    zone->set_local_euler_angles(data.pose.rotation);
    auto* trigger = zone->add_script<Collider>();
    trigger->size = data.size;
    trigger->is_trigger = true;

    // A sibling of the zone, not its child, so the zone's position and rotation do not shift the
    // keyed poses.
    SceneNode* cutscene = level_root.create_child(data.name + "_cutscene");
    cutscene->set_active(false);
    zone->add_script<CutsceneManager>()->CutsceneObject = cutscene;

    // This name and "cutscene_car" are the targets of the clip's tracks below; change them
    // together.
    SceneNode* camera = cutscene->create_child("cutscene_camera");
    auto* lens = camera->add_script<Camera>();
    lens->field_of_view = 55.0f;
    lens->far_clip = 1500.0f;
    SceneNode* car = cutscene->create_child("cutscene_car");
    build_car_copies(*car, cars);
    SceneNode* resume = cutscene->create_child("resume_point");
    resume->set_local_position(data.resume.position);
    resume->set_local_euler_angles(data.resume.rotation);
    // The keys are in the level's space, the cutscene's root at the level's origin.
    if (!data.camera.empty()) camera->set_local_position(data.camera.front().pose.position);
    if (!data.car.empty()) car->set_local_position(data.car.front().pose.position);

    AnimationClip clip;
    clip.name = "cutscene";
    // The car alone sets the length: its last key must be its latest, and camera keys do not
    // extend it. With no car keys the length is 0 and the end event falls at time 0.
    clip.length = data.car.empty() ? 0.0f : data.car.back().time;
    add_pose_tracks(clip, data.camera, "cutscene_camera", false);
    add_pose_tracks(clip, data.car, "cutscene_car", true);
    clip.add_event(clip.length, "end_cutscene");
    auto* timeline = cutscene->add_script<Animator>();
    timeline->add_state("cutscene", clip);
    timeline->restart_on_activate = true;

    auto* playback = cutscene->add_script<CutscenePlayback>();
    playback->camera = camera;
    playback->subject = car;
    playback->resume_point = resume;
    return zone;
}

}  // namespace vk
