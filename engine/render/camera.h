// Camera: a view into the scene, drawn by the render pass in depth order (lowest first, so a
// minimap with a higher depth lands on top of the main view).
//
// Camera::main() is the first active, enabled camera on a node tagged "MainCamera"; the menus send
// their click messages to its node. Each camera raises before_render and after_render around its
// own drawing, so a script can change the render settings for one camera only and put them back.
//
// View space follows the node: the camera looks along the node's +Z with +Y up and +X on its
// right, in the game's own space; projection_matrix() takes that to the screen (view_space.h).
#pragma once

#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/events.h"
#include "engine/render/color.h"
#include "engine/script.h"

namespace vk {

class Engine;

enum class CameraClear {
    Sky,         // the render settings' sky material, or the clear colour without one
    SolidColor,  // the clear colour
    DepthOnly,   // keep what earlier cameras drew, clear only depth
};

class Camera : public Script {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float field_of_view = 60.0f;  // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
    Color clear_color{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clear = CameraClear::Sky;
    float depth = 0.0f;                   // draw order: lower first
    glm::vec4 viewport{0, 0, 1, 1};       // x, y, width, height as fractions of the window
    uint32_t culling_mask = 0xFFFFFFFFu;  // bit n set: nodes on layer n are drawn
    bool shadows = true;                  // the sun's shadows; a map from above needs none

    Event<> before_render;  // just before this camera draws
    Event<> after_render;   // just after

    // Draws this frame: enabled and on an active node.
    bool is_rendering() const { return is_active_and_enabled(); }
    bool draws_layer(int layer) const;

    glm::mat4 view_matrix() const;
    // aspect = width / height of the camera's part of the window; a nonsensical aspect or clip
    // range falls back to something drawable instead of a broken matrix.
    glm::mat4 projection_matrix(float aspect) const;

    // The first rendering camera tagged "MainCamera" in the running engine, or none.
    static Camera* main();
    // Where the menus send their button sounds: the main camera's node, or, in a scene whose
    // cameras are not tagged (the race's), the first active node tagged "MainCamera".
    static SceneNode* main_node();
    // Every rendering camera in the running engine, by depth (equal depths keep creation order).
    static std::vector<Camera*> all_active();
    static std::vector<Camera*> all_active(const Engine& engine);
};

// The render pass: for every rendering camera in depth order, raise before_render, call draw,
// raise after_render. A camera switched off by an earlier camera's hooks is skipped. The app passes
// its draw call; a headless run may pass none and still get the hooks.
void render_cameras(Engine& engine, const std::function<void(Camera&)>& draw);

}  // namespace vk
