/*
 * Follows each pointer from press to release and keeps a separate list of touches for scripts to
 * read. A press asks ui_raycast() what lies under it and holds on to that button, slider or scroll
 * view; follow() sends later movement to the slider or scroll view, and release() decides whether
 * the button clicks. Touch records outlive their pointers, because an ended touch must stay
 * readable for a frame; after_every_frame() moves their phases on. Control handlers can call back
 * into this object, so the order of steps around those calls matters.
 */
#include "engine/ui/ui_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_raycast.h"

namespace vk {

namespace {

constexpr size_t kRememberedPositions = 64;  // pointer ids whose last position is kept

bool is_finite(glm::vec2 point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool usable_point(const char* event, int id, glm::vec2 point) {
    if (is_finite(point)) return true;
    Log::error(std::string("pointer ") + event + " of pointer " + std::to_string(id) +
               " at a point that is not finite ignored");
    return false;
}

}  // namespace

const HandlerTable& UiInput::handler_table() {
    static const HandlerTable table("UiInput");
    return table;
}

UiInput& ui_input() {
    return *UiInput::get_Instance();
}

// --- pointers -----------------------------------------------------------------------------------

void UiInput::pointer_down(int id, glm::vec2 point) {
    if (!usable_point("down", id, point)) return;
    if (id > kMousePointer) touch_seen_ = true;
    remember_position(id, point);
    // The stale press gets no release point, so it cannot click, but a scroll drag it had begun is
    // ended.
    if (auto lost = take_pointer(id)) release(*lost, std::nullopt);  // a lost up: start again
    // Tested after the stale press is taken out, so pressing an id again never counts it twice. A
    // pointer refused here has its position remembered but gets no touch record.
    if (pointers_.size() >= kMaxPointers) {
        Log::warning("pointer " + std::to_string(id) + " ignored: " + std::to_string(kMaxPointers) +
                     " pointers are down already");
        return;
    }

    Pointer pointer;
    pointer.id = id;
    pointer.press_point = point;
    pointer.position = point;
    const UiHit hit = ui_raycast(engine(), point);
    // Only an interactable button is held. The ticket goes back to the button at release, so that
    // it can tell this press from others.
    if (hit.button && hit.button->interactable) {
        pointer.button = hit.button;
        pointer.press_ticket = hit.button->pointer_pressed();
    }
    // A slider keeps its drags even when it is not interactable; anything else hands them on to
    // the scroll view it sits in.
    if (hit.slider && hit.slider->interactable) pointer.slider = hit.slider;
    if (!hit.slider) pointer.scroll = hit.scroll_rect;
    pointers_.push_back(pointer);
    begin_touch(id, point);
    // Runs on the local copy and comes last: moving the slider calls handlers, which may change
    // pointers_.
    if (Slider* slider = pointer.slider.get()) slider->drag_to(point);
}

void UiInput::pointer_move(int id, glm::vec2 point) {
    if (!usable_point("move", id, point)) return;
    remember_position(id, point);
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [id](const Pointer& p) { return p.id == id; });
    // A hovering pointer has no entry, and only its remembered position changes.
    if (it == pointers_.end()) return;
    move_touch(id, point);
    follow(*it, point);
}

void UiInput::pointer_up(int id, glm::vec2 point) {
    if (!usable_point("up", id, point)) return;
    remember_position(id, point);
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [id](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) return;
    // The last stretch of movement counts before the release. Inside a scroll view, a press at
    // (100, 100) and a release at (100, 130) with no move between them is a drag of 30 pixels, not
    // a click.
    if (it->position != point) {
        move_touch(id, point);
        follow(*it, point);
    }
    end_touch(id, point, TouchPhase::Ended);
    // Out of the list before any handler runs: a click handler may feed pointers itself.
    if (auto pointer = take_pointer(id)) release(*pointer, point);
}

// There is no new point, so the touch ends where the pointer last was.
void UiInput::pointer_cancel(int id) {
    const auto pointer = take_pointer(id);
    if (!pointer) return;
    end_touch(id, pointer->position, TouchPhase::Canceled);
    release(*pointer, std::nullopt);
}

void UiInput::follow(Pointer& pointer, glm::vec2 point) {
    const glm::vec2 previous = pointer.position;
    pointer.position = point;
    // A held slider keeps the pointer until release. If it is disabled meanwhile it stops moving,
    // but the movement does not pass to a scroll view.
    if (Slider* slider = pointer.slider.get()) {
        if (slider->is_active_and_enabled() && slider->interactable) slider->drag_to(point);
        return;
    }
    ScrollRect* scroll = pointer.scroll.get();
    if (!scroll || !scroll->is_active_and_enabled()) return;
    if (pointer.scrolling) {
        scroll->drag_by(point - previous);
        return;
    }
    // Exactly kDragThreshold pixels is still a press; only more than that starts a drag.
    if (glm::length(point - pointer.press_point) <= kDragThreshold) return;
    // The press turns into a drag of the list: the button under it will not click.
    const glm::vec2 press_point = pointer.press_point;
    // Set before begin_drag(), so that if a handler there ends this pointer, release() sees the
    // drag and calls end_drag().
    pointer.scrolling = true;
    if (Button* button = pointer.button.get()) button->pointer_released(pointer.press_ticket);
    pointer.button.reset();
    // The begin-drag handlers may feed pointers themselves, so `pointer` is not used after this.
    scroll->begin_drag();
    // Passes on the whole distance from the press, so the content catches up with the pointer.
    // Pressed at y 100, a move to 106 does nothing, a move to 112 drags by 12, and a move to 115
    // drags by 3 more.
    scroll->drag_by(point - press_point);
}

void UiInput::release(const Pointer& pointer, std::optional<glm::vec2> release_point) {
    if (Button* button = pointer.button.get()) {
        button->pointer_released(pointer.press_ticket);
        // A click needs a real release point, a press that the button still accepts, a button
        // still enabled and interactable, and the same button on top where the pointer came up.
        // The ray is cast again because the layout may have changed since the press.
        if (release_point && button->press_still_counts(pointer.press_ticket) &&
            button->is_active_and_enabled() && button->interactable &&
            ui_raycast(engine(), *release_point).button == button)
            button->click();
    }
    if (pointer.scrolling)
        if (ScrollRect* scroll = pointer.scroll.get()) scroll->end_drag();
}

const UiInput::Pointer* UiInput::find_pointer(int id) const {
    for (const Pointer& pointer : pointers_)
        if (pointer.id == id) return &pointer;
    return nullptr;
}

// Hands back a copy, so release() can run handlers without relying on an entry in pointers_.
std::optional<UiInput::Pointer> UiInput::take_pointer(int id) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [id](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) return std::nullopt;
    Pointer taken = *it;
    pointers_.erase(it);
    return taken;
}

void UiInput::remember_position(int id, glm::vec2 point) {
    for (auto& [known, position] : last_positions_) {
        if (known == id) {
            position = point;
            return;
        }
    }
    // The id first remembered is dropped first; an update changes the entry in place and does not
    // move it back in the line.
    if (last_positions_.size() >= kRememberedPositions)
        last_positions_.erase(last_positions_.begin());
    last_positions_.emplace_back(id, point);
}

std::optional<glm::vec2> UiInput::pointer_position(int id) const {
    for (const auto& [known, position] : last_positions_)
        if (known == id) return position;
    return std::nullopt;
}

// --- touches ------------------------------------------------------------------------------------

UiInput::TouchRecord* UiInput::find_touch(int id) {
    for (TouchRecord& record : records_)
        if (record.touch.id == id) return &record;
    return nullptr;
}

void UiInput::begin_touch(int id, glm::vec2 point) {
    // An id can be used again while its ended touch is still listed. Dropping the old record keeps
    // one per id and puts the new touch last.
    std::erase_if(records_, [id](const TouchRecord& r) { return r.touch.id == id; });
    records_.push_back({Touch{id, point, TouchPhase::Began}});
}

void UiInput::move_touch(int id, glm::vec2 point) {
    TouchRecord* record = find_touch(id);
    if (!record) return;
    record->touch.position = point;
    // A touch no frame has seen yet is still beginning.
    if (record->seen) record->touch.phase = TouchPhase::Moved;
}

void UiInput::end_touch(int id, glm::vec2 point, TouchPhase phase) {
    TouchRecord* record = find_touch(id);
    if (!record) return;
    record->touch.position = point;
    if (record->seen) {
        record->touch.phase = phase;
    } else {
        // Scripts have yet to see Began, so the end waits for after_every_frame().
        record->end_pending = true;
        record->end_phase = phase;
    }
}

std::vector<Touch> UiInput::touches() const {
    std::vector<Touch> touches;
    touches.reserve(records_.size());
    for (const TouchRecord& record : records_)
        touches.push_back(record.touch);
    return touches;
}

void UiInput::after_every_frame() {
    // Ended touches go before pending ends are applied; the other way round, a quick tap would
    // vanish before a script saw it end. Such a tap reads Began in its first frame, turns to Ended
    // here, reads Ended in the next frame and is removed after it.
    std::erase_if(records_, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    for (TouchRecord& record : records_) {
        if (record.end_pending) {
            record.touch.phase = record.end_phase;
            record.end_pending = false;
        } else {
            record.touch.phase = TouchPhase::Stationary;
        }
        record.seen = true;
    }
}

}  // namespace vk
