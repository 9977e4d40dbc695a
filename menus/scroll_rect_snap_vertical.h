// ScrollRectSnap_vertical: keeps a vertical level list between its first and last button and,
// once, centres a given level button. The centring goes on while the content stays within 2 units
// of its target; the first frame it is 2 or more away still takes a step, then it is over for good.
#pragma once

#include <vector>

#include "engine/script.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace vk {

class SceneNode;

class ScrollRectSnap_vertical : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kSpeed = 15.0f;  // how fast the content follows, per second

    Ref<RectTransform> panel;           // the content that moves (its anchored y)
    std::vector<Ref<Button>> bttn;      // the buttons in list order: first and last bound it
    Ref<RectTransform> center;          // the centre marker
    Ref<RectTransform> unlocked_level;  // the button to centre once; may be empty
    bool first_time = false;            // the centring is over
    std::vector<float> distance, distReposition;  // each button's distance from the centre
    bool dragging = false;
    int bttnDistance = 0, minButtonNum = 0, bttnLength = 0;

    void before_first_frame() override { first_time = false; }
    void every_frame() override;

    void StartDrag() { dragging = true; }
    void EndDrag() { dragging = false; }
    void LerpToBttn(float position);
    void unlocked_level_is(SceneNode* button);
};

}  // namespace vk
