/*
 * Slides a list so that the button of the saved level meets the reference node. Activation only
 * starts a routine; one frame later it measures the content, picks the level, sets both ends of
 * the path and raises `start`. From then on every_frame places the content by `time_Fac` until
 * that passes 1 or a drag clears `start`. Deactivation undoes the move with the position measured
 * before it.
 */
#include "menus/level_selection_glide.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics2d/node_position_2d.h"
#include "menus/level_list_rules.h"
#include "menus/level_selection_locking.h"
#include "menus/mission_sel_locking.h"
#include "state/game_data.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

// The search begins at the node itself and goes up, so the nearest locking script wins.
level_selection_locking* locking_above(const SceneNode& node) {
    for (const SceneNode* at = &node; at; at = at->parent())
        if (auto* locking = at->get_script<level_selection_locking>()) return locking;
    return nullptr;
}

}  // namespace

const HandlerTable& LevelSelectionScroll::handler_table() {
    static const HandlerTable table("LevelSelectionScroll",
                                    {handler<&LevelSelectionScroll::StartDrag>("StartDrag")});
    return table;
}

float LevelSelectionScroll::DistanceX(const SceneNode& a, const SceneNode& b) const {
    const int axis = Scroll_Type == selectType::VERTICAL ? 1 : 0;
    return std::abs(world_position_2d(a)[axis] - world_position_2d(b)[axis]);
}

void LevelSelectionScroll::on_activate() {
    // Cleared so that hiding the list before the routine has measured it does not restore a
    // position from an earlier showing.
    prepared_ = false;
    start = false;
    start_routine(prepare_glide());
}

TimedRoutine LevelSelectionScroll::prepare_glide() {
    co_await next_frame();  // the list's layout and locks are in place by then
    SceneNode* content = panel.get();
    // The negated test refuses a NaN as well as zero and negatives, ahead of the division.
    if (!content || !(frames > 0.0f)) co_return;
    time_Fac = 1.0f / frames;
    OriginalPos_PanelObj = world_position_2d(*content);
    prepared_ = true;
    if (level_selection_locking* locking = locking_above(node()))
        Levels_Unlocked = locking->unlocked_levels;

    UnLocked_Level = read_unlocked_level(engine().prefs(), keys::levels_unlocked);
    UnLocked_Level = unlocked_level_of_mode(engine().prefs(), game_data::get_Instance()->mode_is,
                                            UnLocked_Level);
    if (UnLocked_Level > mission_sel_locking::levels_in_mission) UnLocked_Level = 1;

    // A stored value the list has no button for leaves the list where it is.
    if (UnLocked_Level < 0 || UnLocked_Level >= static_cast<int>(Levels_Unlocked.size())) co_return;
    SceneNode* target = Levels_Unlocked[UnLocked_Level].get();
    SceneNode* reference = Com1.get();
    if (!target || !reference) co_return;
    distance = DistanceX(*reference, *target);

    InitalPos = world_position_2d(*content);
    DestPos = InitalPos;
    // `distance` has no sign, so the axis alone sets the direction: with the reference at x 2 and
    // the button at x 5, the content moves 3 to the left.
    if (Scroll_Type == selectType::VERTICAL) DestPos.y += distance;
    if (Scroll_Type == selectType::HORIZONTAL) DestPos.x -= distance;
    start = true;
}

void LevelSelectionScroll::every_frame() {
    if (!start) return;
    // Tested before the move: with 4 frames the content is placed at 0.25, 0.5, 0.75 and 1, and
    // the next call, at 1.25, only ends the glide.
    if (time_Fac > 1.0f) {
        start = false;
        return;
    }
    SceneNode* content = panel.get();
    if (!content) return;
    const bool known_axis =
        Scroll_Type == selectType::HORIZONTAL || Scroll_Type == selectType::VERTICAL;
    const float t = std::clamp(time_Fac, 0.0f, 1.0f);
    set_world_position_2d(*content,
                          known_axis ? InitalPos + (DestPos - InitalPos) * t : glm::vec3(0.0f));
    time_Fac += 1.0f / frames;
}

void LevelSelectionScroll::on_deactivate() {
    start = false;
    if (!prepared_) return;
    if (SceneNode* content = panel.get()) set_world_position_2d(*content, OriginalPos_PanelObj);
}

}  // namespace vk
