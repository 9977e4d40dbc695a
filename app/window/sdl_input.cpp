/*
 * Sorts SDL events by kind and passes them on as game keys or UI pointers, after the gamepads have
 * had first refusal. Keys go through a fixed table, while mouse and finger positions are turned
 * into UI space first. The finger map and the mouse flag remember which pointers are down, so that
 * losing the focus can cancel them. Only a quit event that the gamepads did not take makes the
 * handler return false.
 */
#include "app/window/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "app/window/gamepads.h"
#include "app/window/sdl_window.h"
#include "engine/input/input_service.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"

namespace vk {

namespace {

struct KeyCode {
    SDL_Keycode sdl;
    Key key;
};

// Each key the game reads, by the SDL code that sends it; the keypad's Enter is a second Enter.
constexpr KeyCode kKeyCodes[] = {
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_w, Key::W},
    {SDLK_a, Key::A},
    {SDLK_s, Key::S},
    {SDLK_d, Key::D},
    {SDLK_SPACE, Key::Space},
    {SDLK_r, Key::R},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter},
    {SDLK_TAB, Key::Tab},
    {SDLK_LSHIFT, Key::Shift},
    {SDLK_RSHIFT, Key::Shift},
};

// A key missing from the table gives nullopt, and handle_key then drops the event.
std::optional<Key> game_key(SDL_Keycode code) {
    for (const KeyCode& entry : kKeyCodes)
        if (entry.sdl == code) return entry.key;
    return std::nullopt;
}

}  // namespace

// Table order matters here: Enter gives SDLK_RETURN and Shift gives SDLK_LSHIFT because those rows
// come first.
int32_t sdl_keycode(Key key) {
    for (const KeyCode& entry : kKeyCodes)
        if (entry.key == key) return entry.sdl;
    return SDLK_UNKNOWN;
}

// Scaling comes before the flip because the height is in drawable pixels. At scale 2 and height
// 1440, point (100, 50) becomes pixel (200, 100), then UI (200, 1340).
glm::vec2 SdlInput::to_ui(glm::vec2 window_point) const {
    const glm::vec2 pixels = window_point * window_.pixel_scale();
    return window_to_ui(pixels, static_cast<float>(window_.drawable_size().y));
}

int SdlInput::finger_pointer(int64_t finger_id) {
    auto it = fingers_.find(finger_id);
    if (it != fingers_.end()) return it->second;
    // The lowest free id, so pointer ids stay small however many taps a session has.
    int id = kFirstFingerPointer;
    // With fingers on ids 1 and 2, lifting the first frees 1, and the next finger down takes it
    // while the other keeps 2.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& finger) { return finger.second == id; }))
        ++id;
    fingers_[finger_id] = id;
    return id;
}

void SdlInput::flow_holds(Key key, bool down) {
    // Erasing first keeps a key in the list at most once, however often it is reported down.
    std::erase(flow_held_, key);
    if (down) flow_held_.push_back(key);
}

void SdlInput::lose_focus() {
    input_service().release_all(flow_held_);
    UiInput& pointers = ui_input();
    if (mouse_down_) pointers.pointer_cancel(UiInput::kMousePointer);
    for (const auto& [finger, pointer] : fingers_)
        pointers.pointer_cancel(pointer);
    // A finger still on the glass now has no entry, so its later motion and lift are ignored until
    // it goes down anew.
    fingers_.clear();
    mouse_down_ = false;
}

void SdlInput::handle_key(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool down = event.type == SDL_KEYDOWN;
    // Repeats are excluded so that holding the keys does not keep toggling. The keypad's Enter has
    // its own code, so with Alt it still reaches the game as Enter.
    if (down && !event.key.repeat &&
        (key == SDLK_F11 || ((key == SDLK_RETURN) && (event.key.keysym.mod & KMOD_ALT)))) {
        window_.toggle_fullscreen();
        return;  // Alt+Enter is the window's, not the game's Enter
    }
    if (event.key.repeat) return;
    const std::optional<Key> game = game_key(key);
    if (!game) return;
    if (down)
        input_service().key_down(*game);
    else
        input_service().key_up(*game);
}

bool SdlInput::handle(const SDL_Event& event) {
    if (gamepads_.handle(event)) return true;
    UiInput& pointers = ui_input();
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) lose_focus();
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handle_key(event);
            return true;
        case SDL_MOUSEMOTION:
            // SDL can also report a touch as mouse events; without this check one finger would
            // move pointer 0 as well as its own.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            pointers.pointer_move(UiInput::kMousePointer,
                                  to_ui({float(event.motion.x), float(event.motion.y)}));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return true;
            const glm::vec2 point = to_ui({float(event.button.x), float(event.button.y)});
            mouse_down_ = event.type == SDL_MOUSEBUTTONDOWN;
            if (mouse_down_)
                pointers.pointer_down(UiInput::kMousePointer, point);
            else
                pointers.pointer_up(UiInput::kMousePointer, point);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come as fractions of the window.
            const glm::vec2 size = window_.drawable_size();
            // Fractions are multiplied by drawable pixels directly, so the HiDPI scale must not be
            // applied again: (0.25, 0.1) of 1280x720 is pixel (320, 72), or UI (320, 648).
            const glm::vec2 point =
                window_to_ui(glm::vec2(event.tfinger.x, event.tfinger.y) * size, size.y);
            const int64_t finger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) {
                pointers.pointer_down(finger_pointer(finger), point);
            } else if (auto it = fingers_.find(finger); it != fingers_.end()) {
                if (event.type == SDL_FINGERMOTION) {
                    pointers.pointer_move(it->second, point);
                } else {
                    pointers.pointer_up(it->second, point);
                    // Erased only after the pointer id has been read for pointer_up; this frees
                    // the id for another finger.
                    fingers_.erase(it);
                }
            }
            return true;
        }
        default:
            return true;
    }
}

}  // namespace vk
