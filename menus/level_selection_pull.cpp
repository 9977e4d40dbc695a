/*
 * Pulls a level list along until the current level arrives. Activation puts the content back at
 * zero and raises `start`; each frame then draws it towards the last button until the current
 * level's 2D box comes close to the probe box. That button then loses its box, which ends the
 * measuring, and the list is only held between its first and last buttons. Deactivation gives the
 * buttons their bodies and boxes back, so that the next activation has a box to measure.
 */
#include "menus/level_selection_pull.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics_world_2d.h"
#include "engine/physics2d/rigid_body_2d.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

int axis_of(selectType type) {
    return type == selectType::VERTICAL ? 1 : 0;
}
bool known_axis(selectType type) {
    return type == selectType::HORIZONTAL || type == selectType::VERTICAL;
}

void remove_2d_pieces(SceneNode& button) {
    if (RigidBody2D* body = button.get_script<RigidBody2D>()) destroy(body);
    if (BoxCollider2D* box = button.get_script<BoxCollider2D>()) destroy(box);
}

}  // namespace

const HandlerTable& levelSelection_Scroll::handler_table() {
    static const HandlerTable table("levelSelection_Scroll",
                                    {handler<&levelSelection_Scroll::StartDrag>("StartDrag"),
                                     handler<&levelSelection_Scroll::EndDrag>("EndDrag"),
                                     handler<&levelSelection_Scroll::LerpToBttn>("LerpToBttn")});
    return table;
}

SceneNode* levelSelection_Scroll::level_button(int level) const {
    return level >= 0 && level < static_cast<int>(unlocked.size()) ? unlocked[level].get()
                                                                   : nullptr;
}

void levelSelection_Scroll::on_activate() {
    speed = 0.2f;
    if (RectTransform* content = panel.get()) content->anchored_position = glm::vec2(0.0f);
    start = true;
    unlocked_level_number = read_unlocked_level(engine().prefs(), keys::levels_unlocked);
    // The size is noted while the box still exists, because on_deactivate builds the replacements
    // from it; with no box here, the earlier size stays.
    if (SceneNode* current = level_button(unlocked_level_number))
        if (const BoxCollider2D* box = current->get_script<BoxCollider2D>()) {
            coll_size_x = box->size.x;
            coll_size_y = box->size.y;
        }
    // With 4 saved, buttons 1 to 3 lose their pieces and button 4 keeps its own for the probe.
    if (unlocked_level_number >= 2)
        for (int i = 1; i < unlocked_level_number; ++i)
            if (SceneNode* passed = level_button(i)) remove_2d_pieces(*passed);
}

void levelSelection_Scroll::every_frame() {
    RectTransform* content = panel.get();
    if (!content) return;
    SceneNode* current = level_button(unlocked_level_number);
    const BoxCollider2D* box = current ? current->get_script<BoxCollider2D>() : nullptr;
    const BoxCollider2D* probe = mid_coll.get();
    if (box && probe) {
        // A box that is out of the world (its button hidden: a locked or missing level) measures
        // nothing, which reads as 0: the pull stops rather than run the list to its end.
        const ColliderDistance2D gap = node().scene().physics2d().distance(*box, *probe);
        const double measured = gap.is_valid ? gap.distance : 0.0;
        if (measured < kReachedProbe) {
            // The slow opening pull is over; the higher speed now serves the edge corrections
            // below.
            speed = 10.0f;
            start = false;
            remove_2d_pieces(*current);
        }
    }

    const Button* first = bttn.empty() ? nullptr : bttn.front().get();
    const Button* last = bttn.empty() ? nullptr : bttn.back().get();
    if (!first || !last) return;
    const int axis = axis_of(Scroll_Type);
    const float p0 = first->node().get_script<RectTransform>()->anchored_position[axis];
    const float pL = last->node().get_script<RectTransform>()->anchored_position[axis];
    // This runs ahead of the `dragging` test, so that flag by itself holds back only the edge
    // correction.
    if (start) LerpToBttn(-pL);
    if (dragging) return;
    const float P = content->anchored_position[axis];
    // Content moves opposite to the button it brings into place, hence the minus signs. With p0 at
    // 0 and pL at 800, P may lie from -800 to 0: 50 is drawn back to 0, and -900 to -800. The
    // vertical case mirrors this: with pL at -800, P may lie from 0 to 800.
    if (Scroll_Type == selectType::HORIZONTAL) {
        if (P > -p0) {
            LerpToBttn(-p0);
        } else if (P < -pL) {
            LerpToBttn(-pL);
        }
    } else if (Scroll_Type == selectType::VERTICAL) {
        if (P < -p0) {
            LerpToBttn(-p0);
        } else if (P > -pL) {
            LerpToBttn(-pL);
        }
    }
}

void levelSelection_Scroll::LerpToBttn(float position) {
    RectTransform* content = panel.get();
    if (!content || !known_axis(Scroll_Type)) return;
    // The result is a share of the remaining way, so steps shrink near the target. At a delta of
    // 0.02, speed 0.2 gives 0.004 and speed 10 gives 0.2; the clamp keeps a long frame from
    // overshooting.
    const float t = engine().time_scale() >= 0.1f
                        ? std::clamp(engine().time().delta * speed, 0.0f, 1.0f)
                        : 0.2f;  // the list still moves while the game is stopped
    float& at = content->anchored_position[axis_of(Scroll_Type)];
    at = at + (position - at) * t;
}

void levelSelection_Scroll::on_deactivate() {
    // Pieces still present are left alone, so no button gets a second body or box; the new boxes
    // all share the one noted size.
    for (size_t i = 1; i < unlocked.size(); ++i) {
        SceneNode* button = unlocked[i].get();
        if (!button) continue;
        if (!button->get_script<RigidBody2D>()) button->add_script<RigidBody2D>();
        if (!button->get_script<BoxCollider2D>())
            button->add_script<BoxCollider2D>(glm::vec2(coll_size_x, coll_size_y));
    }
}

}  // namespace vk
