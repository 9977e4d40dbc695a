#include "race/chase_camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include "engine/engine.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/view_space.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {

namespace {

const glm::vec4 kWholeScreen{0.0f, 0.0f, 1.0f, 1.0f};

// The player's car: the one under the "Player" marker, else the first car on the road.
VehicleController* player_car(Engine& engine) {
    for (const char* tag : {"Player", "car"}) {
        for (SceneNode* node : engine.find_all_with_tag(tag)) {
            for (SceneNode* at = node; at; at = at->parent())
                if (auto* car = at->get_script<VehicleController>()) return car;
        }
    }
    return nullptr;
}

// Another camera draws over the whole screen (a cutscene's): the chase view under it is wasted.
bool covered_by_another(const Engine& engine, const Camera& own) {
    for (const Camera* camera : Camera::all_active(engine))
        if (camera != &own && camera->viewport == kWholeScreen) return true;
    return false;
}

}  // namespace

ChasePose chase_pose(const ChaseRig& rig, const ShakeOffset& shake) {
    const glm::vec3 target = rig.target();
    glm::vec3 forward = glm::length(target - rig.eye()) > 1e-4f ? glm::normalize(target - rig.eye())
                                                                : glm::vec3(0.0f, 0.0f, 1.0f);
    // The shake, in the view's own frame: a nudge of the eye and a small turn of the look.
    glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 up = glm::cross(forward, right);
    ChasePose pose;
    pose.eye =
        rig.eye() + right * shake.position.x + up * shake.position.y + forward * shake.position.z;
    const glm::vec3 turn = glm::radians(shake.euler_degrees);
    forward = glm::normalize(forward + up * -turn.x + right * turn.y);
    up = glm::normalize(up + right * -turn.z);
    // The turn of the view look_along builds: its rows are the eye's right, up and forward.
    const glm::mat3 world_to_eye(look_along(pose.eye, forward, up));
    pose.rotation = glm::normalize(glm::quat_cast(glm::transpose(world_to_eye)));
    pose.field_of_view = rig.field_of_view();
    return pose;
}

void ChaseCamera::set_up_lens(Camera& camera) {
    camera.field_of_view = ChaseRig::kFieldOfView;
    camera.near_clip = kNearClip;
    camera.far_clip = kFarClip;
    camera.depth = 0.0f;
    camera.viewport = kWholeScreen;
    camera.clear = CameraClear::Sky;
    camera.culling_mask = ~layer_bit(layers::Minimap);
}

void ChaseCamera::before_first_frame() {
    hook_camera();
}

void ChaseCamera::hook_camera() {
    Camera* camera = node().get_script<Camera>();
    if (!camera) return;
    hooked_ = camera;
    before_token_ = camera->before_render.subscribe(
        [this] {
            if (Camera* own = hooked_.get()) aim(*own);
        },
        this);
    after_token_ = camera->after_render.subscribe(
        [this] {
            if (!held_back_) return;
            held_back_ = false;
            if (Camera* own = hooked_.get()) own->set_enabled(true);
        },
        this);
}

void ChaseCamera::on_destroy() {
    if (Camera* camera = hooked_.get()) {
        camera->before_render.unsubscribe(before_token_);
        camera->after_render.unsubscribe(after_token_);
    }
}

void ChaseCamera::after_every_frame() {
    // With no player's car (a fall's offer, a jump's cutscene) the rig starts afresh and looks on
    // from its resting eye, unless another camera has the screen: then this one is off until the
    // car is back.
    Camera* camera = hooked_.get();
    if (!camera) return;
    const bool chasing = player_car(engine()) != nullptr;
    if (!chasing) rig_.forget();
    camera->set_enabled(chasing || !covered_by_another(engine(), *camera));
}

void ChaseCamera::aim(Camera& camera) {
    Engine& running = engine();
    if (covered_by_another(running, camera)) {
        held_back_ = true;
        camera.set_enabled(false);
        return;
    }
    // Real time, so the finish's slow motion still follows smoothly.
    if (VehicleController* car = player_car(running))
        rig_.update(car->node().position(), car->node().forward(), running.time().unscaled_delta,
                    &running.active_scene().physics(), &car->node());
    const ChasePose pose = chase_pose(rig_, CameraShake::current(running));
    node().set_position_and_rotation(pose.eye, pose.rotation);
    camera.field_of_view = pose.field_of_view;
}

}  // namespace vk
