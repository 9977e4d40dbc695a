/*
 * Turns SDL's controller events into axis and button states in the shared InputService. handle()
 * opens a pad when SDL reports it, keeps it in pads_ under its instance id, and closes it on
 * removal; the destructor closes whatever is still open. Input is not kept apart by pad: events
 * from each one write to the same axes and buttons, and the latest event wins. load_mappings()
 * only adds to SDL's own mapping table and leaves pads_ alone.
 */
#include "app/window/gamepads.h"

#include <SDL.h>

#include <optional>
#include <system_error>

#include "engine/input/input_service.h"
#include "engine/log.h"

namespace vk {

namespace {

// Buttons without a counterpart here give nullopt, which handle() swallows without touching the
// input state.
std::optional<GamepadButton> pad_button(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        default:
            return std::nullopt;
    }
}

// SDL's sticks read y down and run to ±32767; ours read y up and run to ±1.
void feed_axis(Uint8 axis, Sint16 raw) {
    // A stick pushed fully down reports 32767 on its y axis and is stored as -1. SDL's triggers
    // rest at 0 and run to 32767, so they land in 0 to 1 and need no sign change. Axes not listed,
    // such as the right stick's, are dropped.
    const float value = raw / 32767.0f;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            input_service().set_axis(GamepadAxis::LeftX, value);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            input_service().set_axis(GamepadAxis::LeftY, -value);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            input_service().set_axis(GamepadAxis::LeftTrigger, value);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            input_service().set_axis(GamepadAxis::RightTrigger, value);
            break;
        default:
            break;
    }
}

}  // namespace

Gamepads::~Gamepads() {
    // SDL's controller subsystem must still be running here, so this object has to go before SDL
    // is shut down.
    for (const auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

std::string Gamepads::load_mappings(const std::filesystem::path& data_dir) {
    // The data folder wins over its parent. The search ends at the first file found, even if that
    // one cannot be read; finding none is no trouble and returns an empty string.
    for (const std::filesystem::path& folder : {data_dir, data_dir.parent_path()}) {
        const std::filesystem::path file = folder / kMappingFile;
        std::error_code error;
        // The error_code overload keeps an unreachable folder from throwing; it just counts as
        // having no file.
        if (!std::filesystem::is_regular_file(file, error)) continue;
        if (SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0)
            return "gamepad mappings in " + file.string() + " not read (" + SDL_GetError() + ")";
        return {};
    }
    return {};
}

bool Gamepads::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In an added event `which` is a device index, valid only for opening; in a removed
            // event it is the instance id. The map is therefore keyed by the id asked from the
            // opened pad.
            SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
            if (!pad) {
                Log::warning(std::string("gamepad not opened: ") + SDL_GetError());
                return true;
            }
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads_.contains(id)) {
                // SDL counts opens of the same device, so this close gives back only the extra one
                // and the stored pointer stays valid.
                SDL_GameControllerClose(pad);  // told twice about the same pad
                return true;
            }
            pads_[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            Log::write(std::string("gamepad connected: ") + (name ? name : "unnamed"));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(event.cdevice.which);
            // A pad that never opened has no entry, so there is nothing to close or release.
            if (it == pads_.end()) return true;
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            // A pad pulled out mid-turn must not leave the car steering.
            release_inputs();
            Log::write("gamepad disconnected");
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            feed_axis(event.caxis.axis, event.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto button = pad_button(event.cbutton.button))
                input_service().set_button(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default:
            return false;
    }
}

// Sets every axis to 0 and every button to up. As the state is shared, this also clears what
// another connected pad is holding, until that pad sends its next event.
void Gamepads::release_inputs() {
    InputService& input = input_service();
    for (int axis = 0; axis < static_cast<int>(GamepadAxis::Count); ++axis)
        input.set_axis(static_cast<GamepadAxis>(axis), 0.0f);
    for (int button = 0; button < static_cast<int>(GamepadButton::Count); ++button)
        input.set_button(static_cast<GamepadButton>(button), false);
}

}  // namespace vk
