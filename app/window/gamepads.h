// Gamepads: every pad SDL's GameController API knows, opened as it is plugged in and closed as it
// is pulled out, its sticks, triggers and buttons fed into the InputService.
//
// Pads SDL does not know by itself need a mapping line; the community's gamecontrollerdb.txt is
// read from the data folder or the folder above it when there is one (SDL also reads
// SDL_GAMECONTROLLERCONFIG on its own). A file that does not read is a warning, never a stop.
#pragma once

#include <filesystem>
#include <map>
#include <string>

union SDL_Event;
struct _SDL_GameController;

namespace vk {

class Gamepads {
public:
    static constexpr const char* kMappingFile = "gamecontrollerdb.txt";

    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Mappings added from the first mapping file found; a line for the log when there was trouble.
    std::string load_mappings(const std::filesystem::path& data_dir);

    // Device, axis and button events; true when the event was a pad's.
    bool handle(const SDL_Event& event);
    size_t open_count() const { return pads_.size(); }

private:
    void release_inputs();

    std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
};

}  // namespace vk
