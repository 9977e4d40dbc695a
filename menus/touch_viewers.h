// Touch viewers outside the race: a camera turned by one-finger drags (CameraRotateAround), a
// displayed car turned by sideways drags (rotateChar), and a camera circling a car at a steady
// rate (OrbitViewer). They read the touch list every frame (the mouse held down is a touch too)
// and leave alone any frame with other than one touch.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/script.h"

namespace vk {

class CameraRotateAround : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kLockSeconds = 0.5f;  // after a drag ends, before the next one counts

    float rotationSpeed = 5.0f;  // degrees per pixel of drag
    float minYAngle = 0.0f;      // pitch limits
    float maxYAngle = 40.0f;
    glm::vec2 _lastTouchPosition{0.0f};
    float _currentXRotation = 0.0f;
    std::vector<Ref<SceneNode>> ItemsToTurnOff;  // hidden while a drag lasts
    std::vector<Ref<SceneNode>> carAnimObj;      // their Animator hears "Start" and "End"
    bool isDone = true;                          // drags are accepted

    void before_first_frame() override;
    void every_frame() override;
    void ActiveThat() { isDone = true; }
    bool IsPointerOverUIObject() const;

private:
    void show_items(bool shown);
    void trigger_cars(const char* name);

    bool drag_began_on_ui_ = false;
};

class rotateChar : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    glm::vec2 lastRotPosition{0.0f};
    float RotateSpeedTouch = 1.0f;
    float rotateSpeed = 1.0f;
    float IdleSpeed = 0.0f;
    float t = 0.0f;

    void every_frame() override { HandleTouch(); }
    void HandleTouch();
    void RotateCamera(float x, float y);
};

class OrbitViewer : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    glm::vec3 Offset{0.0f, 1.0f, 0.0f};  // added to the target's position
    Ref<SceneNode> Target;
    float distance = 3.0f;  // start distance along z from the orbit centre
    float Speed = 20.0f;    // degrees per second of game time
    bool OrbitEnabled = false;
    glm::vec3 TargetPos{0.0f};  // the orbit centre

    void SetTransform(SceneNode* target);
    void every_frame() override;
};

// The rotation whose forward (+Z) points along `direction`, with no roll.
glm::vec3 look_euler(glm::vec3 direction);

}  // namespace vk
