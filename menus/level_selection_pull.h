// levelSelection_Scroll: on every activation of a level list, pulls the content towards the
// list's end until the current level's button reaches a centre probe (the 2D distance between
// their boxes drops below 0.2), then keeps the content between its first and last button.
//
// The buttons before the current one lose their 2D bodies and boxes for the pull, so only the
// current one and those after it can meet the probe; hiding the list gives them back. The current
// level is always the normal list's, whatever mode is being chosen.
#pragma once

#include <vector>

#include "engine/script.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "menus/level_selection_glide.h"

namespace vk {

class BoxCollider2D;
class SceneNode;

class levelSelection_Scroll : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr double kReachedProbe = 0.2;  // 2D distance at which the pull stops

    selectType Scroll_Type = selectType::HORIZONTAL;
    Ref<BoxCollider2D> mid_coll;           // the centre probe
    std::vector<Ref<SceneNode>> unlocked;  // the buttons; entry i is level i, entry 0 unused
    Ref<RectTransform> panel;              // the content that moves
    std::vector<Ref<Button>> bttn;         // the buttons in list order: first and last bound it
    Ref<RectTransform> center;             // set in the scene; nothing reads it
    bool dragging = false;
    int unlocked_level_number = 0;  // the normal list's saved value, read at activation
    float coll_size_x = 0.0f;       // box size given to boxes put back
    float coll_size_y = 0.0f;
    float speed = 0.2f;  // how fast the content follows, per second of frame time
    bool start = false;  // the pull runs

    void on_activate() override;
    void every_frame() override;
    void on_deactivate() override;

    void StartDrag() { dragging = true; }
    void EndDrag() { dragging = false; }
    // One step of the content towards `position` on the list's axis.
    void LerpToBttn(float position);

private:
    SceneNode* level_button(int level) const;
};

}  // namespace vk
