// MoveSpeedilyInRamp: a booster that takes the car over. The car is driven at full throttle and
// carried along a chain of path points, one leg of `movementDuration` each, then handed back. Set
// up as an end checkpoint, it carries the car along a second path and gives the car its normal
// state back.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/script.h"
#include "engine/template.h"

namespace vk {

class game_starter;

class MoveSpeedilyInRamp : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kRideSteerAngle = 40;
    static constexpr float kAfterBoostSuspension = 0.1f;
    static constexpr float kNormalSuspension = 0.5f;

    std::vector<Ref<SceneNode>> pathPoints;  // in driving order, at least two
    std::vector<Ref<SceneNode>> sideBox;     // walls shown while a ride runs
    float movementDuration = 2;
    bool isEndCheckPoint = false;
    int currentPathIndex = 0;
    int currentDestinationIndex = 0;  // 0 idle, 1 first leg, 2+ later legs
    glm::vec3 pointA{0};
    glm::quat initialRotation{1, 0, 0, 0};
    double transitionStartTime = 0, movementStartTime = 0, rotationStartTime = 0;
    double movementElapsedTime = 0, rotationElapsedTime = 0;
    Ref<game_starter> gameStarter;
    Ref<SceneNode> carRef;
    bool isApplyNos = true;  // idle or finished

    void before_first_frame() override;
    void on_trigger_enter(SceneNode& other) override;
    void every_frame() override;

    void BoosterToFirstPoint();
    void FirstPointToEndPoint();
    void EndCheckPoint();

private:
    void start_leg();
    void pin_wheels() const;
    void finish_ride();
    void finish_start_booster();
    double now() const;
};

// Releases the car's driving buttons when a scripted path starts; nothing else.
class FollowRampPath : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float speed = 0;
    int current = 2;
    std::vector<Ref<SceneNode>> HeliMovePoints;
    int CurrentPoint = 0;
    int MaxPoint = 0;
    bool Oncetrue = false;
    float turnSpeed = 0.05f;
    bool StopLeftRightMove = true;

    void before_first_frame() override;
    void untagged() {}
};

// Fires a projectile every frame from its spawn point, backwards.
class GoForwardDirection : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Template bulletPrefab;  // carries an enemy_bullet_mover
    Ref<SceneNode> spawnPoint;

    void every_frame() override;
};

}  // namespace vk
