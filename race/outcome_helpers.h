// Small scripts around the race outcome: a car that ends the race on a finish or failure object,
// the level countdown clock, a node hidden until enough levels are open, and a node kept alive
// once for the whole run.
#pragma once

#include "engine/script.h"

namespace vk {

class GameManager;

// On a car that decides the race itself when it reaches a "win" or "lose" object.
class Car_Level_Fail_Complete : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<GameManager> game_manager;

    void before_first_frame() override;
    void on_trigger_enter(SceneNode& other) override;
    void on_collision_enter(const Collision& collision) override;

private:
    void win();
};

// Counts the level's time down. Reaching zero ends nothing: the time left goes on below zero.
class time_controller : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float total_time = 90;  // the level's time; the time left while running
    double init_time = 0;
    double end_time = 0;
    double time_change_at = 0;
    bool time_stop = false;  // not read

    void before_first_frame() override;
    void every_frame() override;
    void add_time(float time_to_add);
    void time_finished() {}
};

// Hides its node until more than `after_which_level_enable_it` normal levels are open.
class level_complete_check : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    int after_which_level_enable_it = 5;

    void on_activate() override;
    void before_first_frame() override { check(); }

private:
    void check();
};

// The first of these lives for the whole run; copies in later scenes remove themselves.
class infinite_object : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    void on_create() override;
};

// Race-end hooks kept for scenes; they do nothing.
class GeneralEndOfRaceCS : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }
    void RaceFinished(int positionFinished) {}
};

}  // namespace vk
