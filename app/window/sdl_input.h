// SdlInput: the window's events into the engine — keys into the InputService, the mouse as
// pointer 0 and each finger as a pointer of its own into UiInput, pads through Gamepads — and the
// window's own keys: F11 or Alt+Enter toggles fullscreen.
//
// Points reach UiInput in UI space (drawable pixels from the bottom-left): the mouse's window
// points are scaled by the HiDPI factor and flipped once, here.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_service.h"

union SDL_Event;

namespace vk {

// The SDL key code the game reads as `key` (the first, where two codes mean the same key).
int32_t sdl_keycode(Key key);

class Gamepads;
class SdlWindow;

class SdlInput {
public:
    static constexpr int kFirstFingerPointer = 1;  // 0 is the mouse

    SdlInput(SdlWindow& window, Gamepads& gamepads) : window_(window), gamepads_(gamepads) {}

    // One event; false when it asks the game to end (the window closed).
    bool handle(const SDL_Event& event);

    // A window point (top-left origin, window points) in UI space.
    glm::vec2 to_ui(glm::vec2 window_point) const;

    // A key a flow holds down (or lets go) through the window's key path. Losing the focus lets
    // go of the player's keys, not of these: a flow's held key is no finger left on a key, and on
    // a shared display another program's window may take the focus at any time.
    void flow_holds(Key key, bool down);

private:
    void handle_key(const SDL_Event& event);
    void lose_focus();
    int finger_pointer(int64_t finger_id);

    SdlWindow& window_;
    Gamepads& gamepads_;
    std::map<int64_t, int> fingers_;  // SDL finger id → our pointer id, while down
    bool mouse_down_ = false;
    std::vector<Key> flow_held_;
};

}  // namespace vk
