/*
 * Animates panels by blending scale, position or colour a little further towards a target each
 * frame. start_state sets the starting look and, as a rule, rewinds incrementStep; every_frame
 * then advances it, and the curve turns it into a blend factor. While game time is nearly stopped,
 * fixed steps per frame replace frame time, so panels still move in a pause. Some animators switch
 * on next_obj through reveal once they are far enough, with `once` keeping that to a single time
 * per run, and some switch off their own node at the end.
 */
#include "menus/panel_animators.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "state/run_state.h"

namespace vk {

namespace {

// Time scales up to and including this count as stopped.
constexpr float kStoppedTimeScale = 0.1f;
// Per frame, so a stopped popup needs about 34 frames to bring incrementStep from 0 to 1.
constexpr float kPopupStoppedStep = 0.03f;
constexpr float kMoveStoppedStep = 0.025f;
// A share of the clip's length, as incrementStep grows by delta / sound_time: with a 2-second clip
// it is reached after 0.6 seconds.
constexpr float kSoundTimedEnd = 0.3f;

template <typename T>
T blend(T value, T target, float f) {
    // Callers pass the current value, not the starting one, so steps compound: from 0 towards 100
    // with a factor of 0.5, two calls give 50 and then 75. A factor of 1 lands on the target.
    return value + (target - value) * f;
}

}  // namespace

// --- shared --------------------------------------------------------------------------------------

float panel_animator::factor(float step) const {
    // The clamp keeps a curve that swings outside 0 to 1 from pushing the value past its target or
    // away from it.
    return std::clamp(curve.evaluate(step), 0.0f, 1.0f);
}

bool panel_animator::stopped_time() const {
    return engine().time_scale() <= kStoppedTimeScale;
}

void panel_animator::reveal() {
    if (once) return;
    once = true;
    for (const Ref<SceneNode>& next : next_obj)
        if (next) next->set_active(true);
}

void panel_animator::hide_next() {
    for (const Ref<SceneNode>& next : next_obj)
        if (next) next->set_active(false);
}

// UI nodes are measured by their 2D anchored position with z as 0, others by node position.
// set_moved_position makes the same choice, so the two can be paired.
glm::vec3 panel_animator::moved_position() const {
    if (const auto* rect = node().get_script<RectTransform>())
        return {rect->anchored_position, 0.0f};
    return node().position();
}

void panel_animator::set_moved_position(glm::vec3 position) {
    if (auto* rect = node().get_script<RectTransform>())
        rect->anchored_position = glm::vec2(position);
    else
        node().set_position(position);
}

// For a UI node the offset is added in anchored units; for any other it is a point in the node's
// own space, so the node's rotation and scale affect where it lands.
void panel_animator::slide_by_offset() {
    if (node().get_script<RectTransform>())
        set_moved_position(moved_position() + quickSlideDistance);
    else
        set_moved_position(node().transform_point(quickSlideDistance));
}

void panel_animator::step_move() {
    if (stopped_time()) {
        // Here the step advances before the blend and is itself the factor, without the curve. The
        // running branch below blends first and advances after.
        incrementStep += kMoveStoppedStep;
        set_moved_position(blend(moved_position(), targetToReach, incrementStep));
        return;
    }
    set_moved_position(blend(moved_position(), targetToReach, factor(incrementStep)));
    incrementStep += speed * engine().time().delta;
}

// --- popup_scaling -------------------------------------------------------------------------------

const HandlerTable& popup_scaling::handler_table() {
    static const HandlerTable table("popup_scaling");
    return table;
}

void popup_scaling::blend_scale(float f) {
    node().set_local_scale(blend(node().local_scale(), glm::vec3(final_scale_factor), f));
}

void popup_scaling::start_state(bool first) {
    once = false;
    hide_next();
    if (!first) targetToReach = node().position();
    // Without the quick slide, incrementStep is not rewound: a popup_scaling that had finished
    // goes straight to reveal on its next frame, showing next_obj again without a new scaling.
    if (!QuickSlideOnEnable) return;
    node().set_local_scale(glm::vec3(initial_scale_factor));
    incrementStep = 0.0f;
    if (is_sound_depended && run_state().sound_volume > 0.0f) {
        sound_player = node().get_script<AudioSource>();
        if (sound_player && hit_sound) sound_player->play_one_shot(hit_sound, 1.0f);
        // Without a clip the time is 0, which step_scale takes as an immediate end of the
        // sound-timed part.
        sound_time = hit_sound ? hit_sound->length : 0.0f;
    }
}

void popup_scaling::sound_timed_end() {
    if (sound_player && hit_sound) sound_player->play_one_shot(hit_sound, 1.0f);
    if (sound_end_effect) {
        const glm::vec3 at = node().position();
        spawn(*sound_end_effect, {at.x, at.y, instantiate_z_pos}, glm::quat(1, 0, 0, 0));
    }
    // Hands the rest of the run to the speed branch of step_scale, and keeps this method from
    // being called again.
    is_sound_depended = false;
}

void popup_scaling::every_frame() {
    // Scaling ends at reveal_at(), whereas popup_scaling_disable scales on until incrementStep
    // reaches 1.
    if (incrementStep >= reveal_at()) {
        reveal();
        return;
    }
    step_scale();
}

void popup_scaling::step_scale() {
    if (stopped_time()) {
        incrementStep += kPopupStoppedStep;
        blend_scale(factor(incrementStep));
    } else if (is_sound_depended) {
        blend_scale(factor(incrementStep));
        // A clip of no length ends the sound-timed part at once.
        incrementStep = sound_time > 0.0f ? incrementStep + engine().time().delta / sound_time
                                          : std::max(incrementStep, kSoundTimedEnd);
        if (incrementStep >= kSoundTimedEnd && !once) sound_timed_end();
    } else {
        blend_scale(factor(incrementStep));
        incrementStep += speed * engine().time().delta;
    }
}

// --- popup_scaling_disable -----------------------------------------------------------------------

const HandlerTable& popup_scaling_disable::handler_table() {
    static const HandlerTable table("popup_scaling_disable");
    return table;
}

void popup_scaling_disable::sound_timed_end() {
    // Keeps step_scale from calling this again on the following frames; it also makes reveal do
    // nothing until `once` is cleared.
    once = true;
    if (sound_end_effect)
        spawn(*sound_end_effect, {instantiate_x_pos, instantiate_y_pos, instantiate_z_pos},
              glm::quat(1, 0, 0, 0));
}

void popup_scaling_disable::every_frame() {
    // The reveal is checked first, also once the popup has reached its end.
    if (incrementStep >= reveal_at()) reveal();
    if (incrementStep >= 1.0f) return;
    step_scale();
}

// --- curveMove -----------------------------------------------------------------------------------

const HandlerTable& curveMove::handler_table() {
    static const HandlerTable table("curveMove");
    return table;
}

void curveMove::start_state(bool) {
    if (!QuickSlideOnEnable) return;
    // The offset starts from wherever the node stands now, not from targetToReach.
    slide_by_offset();
    incrementStep = 0.0f;
    once = false;
    hide_next();
}

void curveMove::every_frame() {
    // next_obj appears at 0.4, while the panel is still on its way.
    if (incrementStep >= 0.4f) reveal();
    if (incrementStep >= 1.0f) return;
    // This wait and the next leave incrementStep untouched, so the move resumes where it paused.
    if (run_state().custom_ins_started) return;
    if (rate_us_panel && rate_us_panel->active_in_hierarchy()) return;
    step_move();
}

// --- curve_move_disable --------------------------------------------------------------------------

const HandlerTable& curve_move_disable::handler_table() {
    static const HandlerTable table("curve_move_disable");
    return table;
}

void curve_move_disable::start_state(bool first) {
    // Taken before the slide, so the node travels back to where it stood. Without the quick slide
    // it is already there, and the next frame switches it off.
    targetToReach = moved_position();
    if (!QuickSlideOnEnable) return;
    slide_by_offset();
    if (!first) incrementStep = 0.0f;
}

void curve_move_disable::every_frame() {
    const glm::vec3 left = targetToReach - moved_position();
    // Compares squared lengths: 1e-10 means a distance under 0.00001. The test precedes the step,
    // so the node goes off the frame after it arrives.
    if (incrementStep >= 1.0f || glm::dot(left, left) < 1e-10f) {
        node().set_active(false);
        return;
    }
    step_move();
}

// --- curve_fadeout -------------------------------------------------------------------------------

const HandlerTable& curve_fadeout::handler_table() {
    static const HandlerTable table("curve_fadeout");
    return table;
}

void curve_fadeout::start_state(bool first) {
    if (!this_image) this_image = node().get_script<Image>();
    if (!this_image) return;
    const glm::vec4 found = this_image->color;
    // Later fades aim at 255, which shows as fully opaque early in the curve.
    target_color = {found.r, found.g, found.b, first ? 1.0f : 255.0f};
    if (!QuickSlideOnEnable) return;
    // On later fades alpha climbs from 0 towards 255, so a factor of 0.01 already gives 2.55, past
    // full opacity.
    initial_color = {found.r, found.g, found.b, first ? 0.5f : 0.0f};
    this_image->color = initial_color;
    incrementStep = 0.0f;
}

void curve_fadeout::every_frame() {
    if (!this_image || incrementStep >= 1.0f) return;
    if (stopped_time()) {
        incrementStep += kPopupStoppedStep;
        this_image->color = blend(this_image->color, target_color, incrementStep);
        return;
    }
    this_image->color = blend(this_image->color, target_color, factor(incrementStep));
    incrementStep += speed * engine().time().delta;
}

// --- curve_fadeout_image -------------------------------------------------------------------------

const HandlerTable& curve_fadeout_image::handler_table() {
    static const HandlerTable table("curve_fadeout_image");
    return table;
}

void curve_fadeout_image::start_state(bool first) {
    if (!this_image) this_image = node().get_script<Image>();
    if (!first) {
        hide_next();
        once = false;
    }
    if (!this_image) return;
    const glm::vec4 found = this_image->color;
    // Only alpha changes; whether the image fades in or out depends on which of final_offset and
    // initial_offset is larger.
    target_color = {found.r, found.g, found.b, final_offset};
    if (!QuickSlideOnEnable) return;
    initial_color = {found.r, found.g, found.b, initial_offset};
    this_image->color = initial_color;
    incrementStep = 0.0f;
}

void curve_fadeout_image::every_frame() {
    if (incrementStep >= 1.0f) {
        // Runs before the node may switch itself off, so next_obj is already on when this image
        // goes.
        reveal();
        if (should_disable) node().set_active(false);
        return;
    }
    if (!this_image) return;
    // This one keeps its fixed step up to a time scale of 0.9.
    if (engine().time_scale() <= 0.9f) {
        // At a time scale of 0.5, for example, this fade still takes fixed steps, where
        // curve_fadeout would follow frame time.
        incrementStep += kPopupStoppedStep;
        this_image->color = blend(this_image->color, target_color, incrementStep);
        return;
    }
    this_image->color = blend(this_image->color, target_color, factor(incrementStep));
    incrementStep += speed * engine().time().delta;
}

}  // namespace vk
