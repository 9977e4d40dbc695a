/*
 * Keeps a vertical button list within its first and last button by moving the content panel's
 * anchored y. Every frame it measures the buttons against the centre marker, then pulls an
 * overshot list back unless it is being dragged. Each pull goes through LerpToBttn(), which covers
 * part of the way per call, so a movement needs repeated calls to finish.
 */
#include "menus/scroll_rect_snap_vertical.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace vk {

namespace {

float anchored_y(const Button& button) {
    const RectTransform* rect = button.node().get_script<RectTransform>();
    return rect ? rect->anchored_position.y : 0.0f;
}

}  // namespace

const HandlerTable& ScrollRectSnap_vertical::handler_table() {
    static const HandlerTable table(
        "ScrollRectSnap_vertical",
        {handler<&ScrollRectSnap_vertical::StartDrag>("StartDrag"),
         handler<&ScrollRectSnap_vertical::EndDrag>("EndDrag"),
         handler<&ScrollRectSnap_vertical::LerpToBttn>("LerpToBttn"),
         handler<&ScrollRectSnap_vertical::unlocked_level_is>("unlocked_level_is")});
    return table;
}

// Passing null, or a node without a RectTransform, clears the target.
void ScrollRectSnap_vertical::unlocked_level_is(SceneNode* button) {
    unlocked_level = button ? button->get_script<RectTransform>() : nullptr;
}

void ScrollRectSnap_vertical::every_frame() {
    RectTransform* content = panel.get();
    // The first and last buttons set the limits, so both must exist; an empty entry between them
    // is just skipped below.
    if (!content || bttn.empty() || !bttn.front() || !bttn.back()) return;

    // Each button's distance from the centre marker (kept up to date; nothing steers by it).
    bttnLength = static_cast<int>(bttn.size());
    distance.resize(bttn.size());
    distReposition.resize(bttn.size());
    if (const RectTransform* marker = center.get()) {
        const float centre_y = marker->screen_rect().center().y;
        for (size_t i = 0; i < bttn.size(); ++i)
            if (const Button* button = bttn[i].get()) {
                distReposition[i] =
                    centre_y - button->node().get_script<RectTransform>()->screen_rect().center().y;
                distance[i] = std::abs(distReposition[i]);
            }
    }

    const float P = content->anchored_position.y;
    const float p0 = anchored_y(*bttn.front());
    const float pL = anchored_y(*bttn.back());
    // Content sits at minus a button's y to bring that button into place. With buttons from 0 down
    // to -900 the range is 0 to 900: -50 is pulled towards 0 and 950 towards 900.
    if (!dragging) {
        if (P < -p0) {
            LerpToBttn(-p0);
        } else if (P > -pL) {
            LerpToBttn(-pL);
        }
    }
    const RectTransform* target = unlocked_level.get();
    if (!first_time && target) {
        const float u = target->anchored_position.y;
        const float now = content->anchored_position.y;
        if (now >= 2.0f - u || now <= -2.0f - u) first_time = true;
        const RectTransform* marker = center.get();
        if (!marker || marker->anchored_position.y != -u) LerpToBttn(-u);
    }
}

void ScrollRectSnap_vertical::LerpToBttn(float position) {
    RectTransform* content = panel.get();
    if (!content) return;
    // Clamping to 1 makes a very long frame land on the position instead of passing it. At 0.2, a
    // gap of 100 shrinks to 80, then 64.
    const float t = engine().time_scale() >= 0.1f
                        ? std::clamp(engine().time().delta * kSpeed, 0.0f, 1.0f)
                        : 0.2f;  // the list still moves while the game is stopped
    float& y = content->anchored_position.y;
    y = y + (position - y) * t;
}

}  // namespace vk
