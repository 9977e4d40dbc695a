// UiInput: turns the app's pointer events into presses, clicks, slider drags and scroll drags, and
// keeps the list of touches that scripts read each frame.
//
// There is one per engine, on a node kept across scenes (ui_input() finds or makes it), so the app,
// the flow runner and the game's scripts all see the same pointers. The app feeds every pointer by
// id: the mouse is pointer 0 (while a button is held it is also a touch), a finger is its touch id,
// and scripted clicks (flows) use kScriptedPointer. Points are in UI space (see ui_rect.h).
//
// A click is a press and a release over the same interactable button. A press that then moves
// more than kDragThreshold pixels inside a scroll view becomes a drag of that view and no longer
// clicks. A press on a slider drags the slider.
//
// Touch phases follow the frames: a touch is Began in the first frame that sees it, Moved in a
// frame in which it moved, Stationary otherwise, and Ended or Canceled in the frame it ends; it is
// gone the frame after. A tap that begins and ends between two frames is still seen as Began for
// one frame and Ended in the next. Read touches in every_frame: the phases move on in this
// script's after_every_frame.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ref.h"
#include "engine/singleton.h"

namespace vk {

class Button;
class ScrollRect;
class Slider;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};  // UI space
    TouchPhase phase = TouchPhase::Began;
};

class UiInput : public Singleton<UiInput> {
public:
    static constexpr int kMousePointer = 0;
    static constexpr int kScriptedPointer = -1;
    static constexpr float kDragThreshold = 10.0f;  // pixels a press moves before it drags a list
    static constexpr size_t kMaxPointers = 16;      // more at once are ignored, with a warning

    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // --- events from the app ---
    // A point that is not finite is ignored with a log line; an up or move of a pointer that is
    // not down only moves it.
    void pointer_down(int id, glm::vec2 point);
    void pointer_move(int id, glm::vec2 point);
    void pointer_up(int id, glm::vec2 point);
    void pointer_cancel(int id);  // the touch was taken away: no click, drags end

    // --- what scripts read ---
    std::vector<Touch> touches() const;
    int touch_count() const { return static_cast<int>(records_.size()); }
    // Where a pointer was last seen, down or not (the mouse hovers); none before its first event.
    std::optional<glm::vec2> pointer_position(int id) const;
    bool is_down(int id) const { return find_pointer(id) != nullptr; }
    // A finger has touched the screen this run; the mouse and scripted clicks do not count. A
    // desktop player is not shown touch controls until then.
    bool touch_seen() const { return touch_seen_; }

    void after_every_frame() override;

private:
    struct Pointer {
        int id = 0;
        glm::vec2 press_point{0.0f};
        glm::vec2 position{0.0f};
        Ref<Button> button;      // pressed, waiting for the release
        int press_ticket = 0;    // the button's ticket for this press
        Ref<Slider> slider;      // being dragged
        Ref<ScrollRect> scroll;  // a drag past the threshold goes here
        bool scrolling = false;
    };
    struct TouchRecord {
        Touch touch;
        bool seen = false;         // a frame has seen it since it began
        bool end_pending = false;  // ended before any frame saw it began
        TouchPhase end_phase = TouchPhase::Ended;
    };

    const Pointer* find_pointer(int id) const;
    TouchRecord* find_touch(int id);
    void remember_position(int id, glm::vec2 point);
    void follow(Pointer& pointer, glm::vec2 point);
    void release(const Pointer& pointer, std::optional<glm::vec2> release_point);
    std::optional<Pointer> take_pointer(int id);
    void begin_touch(int id, glm::vec2 point);
    void move_touch(int id, glm::vec2 point);
    void end_touch(int id, glm::vec2 point, TouchPhase phase);

    std::vector<Pointer> pointers_;  // pointers that are down
    bool touch_seen_ = false;
    std::vector<TouchRecord> records_;  // the touches scripts see this frame, oldest first
    std::vector<std::pair<int, glm::vec2>> last_positions_;
};

// The engine's one UiInput.
UiInput& ui_input();

}  // namespace vk
