// Panel animators: a popup grows from a small to its full size, a panel slides in from the side, a
// picture fades in. On activation the node is put into a start state; every frame one property
// (scale, position or colour) closes the fraction curve(step) of the distance left to its target,
// the step running from 0 to 1 at `speed` per second of game time, and some members then reveal
// follow-up nodes, play a sound, spawn an effect or hide themselves. While game time is stopped
// (time scale at most 0.1) the step moves a fixed amount per frame, so pause panels still animate.
//
// UI nodes move by their anchored position (the one place a UI node's position lives); other nodes
// by their world position.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/animation/animation_curve.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/script.h"
#include "engine/template.h"
#include "engine/ui/image.h"

namespace vk {

// Fields every member shares.
class panel_animator : public Script {
public:
    AnimationCurve curve;             // step 0..1 → blend factor, clamped to 0..1 when used
    float speed = 1.0f;               // steps per second of game time
    glm::vec3 targetToReach{0.0f};    // where the moving members end
    glm::vec3 currentPosition{0.0f};  // not used
    float incrementStep = 0.0f;       // the step
    bool QuickSlideOnEnable = true;   // put the node into its start state on activation
    glm::vec3 quickSlideDistance{-200.0f, 0.0f, 0.0f};  // start offset of the moving members
    bool first_time = true;                             // until the first start has run
    std::vector<Ref<SceneNode>> next_obj;  // follow-up nodes the animation reveals
    bool once = false;                     // the reveal has happened

    void before_first_frame() override {
        start_state(true);
        first_time = false;
    }
    void on_activate() override {
        if (!first_time) start_state(false);
    }

protected:
    virtual void start_state(bool first) = 0;
    float factor(float step) const;  // curve(step), clamped to 0..1
    bool stopped_time() const;       // time scale 0.1 or less
    void reveal();
    void hide_next();
    // The moving members' position: anchored for UI nodes, world for the others.
    glm::vec3 moved_position() const;
    void set_moved_position(glm::vec3 position);
    void slide_by_offset();  // the start offset along the node's own axes
    // One frame of a slide towards targetToReach: a fixed step while time stands still.
    void step_move();
};

// popup_scaling: the local scale grows from `initial_scale_factor` to `final_scale_factor`. In
// sound-timed mode the step follows the hit sound's length and, at 0.3, a second hit and an
// effect mark the landing.
class popup_scaling : public panel_animator {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float initial_scale_factor = 0.0f;
    float final_scale_factor = 1.0f;
    bool is_sound_depended = false;
    AudioClipPtr hit_sound;
    Ref<AudioSource> sound_player;
    float sound_time = 0.0f;
    const Template* sound_end_effect = nullptr;
    float instantiate_z_pos = -22.0f;

    void every_frame() override;

protected:
    void start_state(bool first) override;
    void blend_scale(float f);
    // One frame of the scale's way: a fixed step while time stands still, timed by the sound when
    // it depends on one, else at `speed`.
    void step_scale();
    // The sound-timed end: what the two popups do differently.
    virtual void sound_timed_end();
    virtual float reveal_at() const { return 1.0f; }
};

// popup_scaling_disable: as popup_scaling, but it reveals at step 0.5 (checked first every frame),
// and its sound-timed end only spawns the effect at a fixed point and keeps the mode on, so in
// that mode the follow-up nodes never show.
class popup_scaling_disable : public popup_scaling {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float instantiate_x_pos = -22.0f;
    float instantiate_y_pos = -22.0f;

    void every_frame() override;

protected:
    void sound_timed_end() override;
    float reveal_at() const override { return 0.5f; }
};

// curveMove: slides in to where the node was when it was made. It waits while a house ad shows or
// the rate-us panel is open.
class curveMove : public panel_animator {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> rate_us_panel;
    bool effect_completed_msg = false;  // not used

    void on_create() override { targetToReach = moved_position(); }
    void every_frame() override;

protected:
    void start_state(bool first) override;
};

// curve_move_disable: slides back to where it was at activation and hides itself there.
class curve_move_disable : public panel_animator {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    void every_frame() override;

protected:
    void start_state(bool first) override;
};

// curve_fadeout: the image fades in to its own colour.
class curve_fadeout : public panel_animator {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    glm::vec4 initial_color{1.0f};
    glm::vec4 target_color{1.0f};
    Ref<Image> this_image;

    void every_frame() override;

protected:
    void start_state(bool first) override;
};

// curve_fadeout_image: the image's alpha runs from `initial_offset` to `final_offset`, then it
// reveals its follow-ups and, with `should_disable`, hides itself.
class curve_fadeout_image : public panel_animator {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    glm::vec4 initial_color{1.0f};
    glm::vec4 target_color{1.0f};
    Ref<Image> this_image;
    float initial_offset = 0.5f;
    float final_offset = 1.0f;
    bool should_disable = false;

    void every_frame() override;

protected:
    void start_state(bool first) override;
};

}  // namespace vk
