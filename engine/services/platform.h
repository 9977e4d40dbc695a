// Platform: facts about the device and the build, and the few device settings the game changes.
// (The debug-build flag is the engine's, not the platform's.)
#pragma once

#include <string>

namespace vk {

// Which store the build targets; decides the rate-us and more-games addresses.
enum class StoreKind {
    None,  // a desktop build outside any store
    Android,
    Amazon,
    Ios,
};

enum class ScreenOrientation { Auto, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

enum class SleepTimeout {
    SystemSetting,  // the screen dims and locks as the device is set up to
    NeverSleep,     // keep the screen on while the game runs
};

class Platform {
public:
    static constexpr int kDefaultFrameRate = -1;  // the platform's own choice

    virtual ~Platform() = default;

    virtual std::string package_id() const = 0;  // the app's store package id
    virtual StoreKind store() const = 0;

    virtual ScreenOrientation orientation() const = 0;
    virtual void set_orientation(ScreenOrientation orientation) = 0;

    virtual SleepTimeout sleep_timeout() const = 0;
    virtual void set_sleep_timeout(SleepTimeout timeout) = 0;

    virtual int target_frame_rate() const = 0;
    // Frames per second to aim for; 0 or less means the platform's default.
    virtual void set_target_frame_rate(int fps) = 0;

    // Ends the app after the current frame.
    virtual void request_quit() = 0;
    virtual bool quit_requested() const = 0;
};

}  // namespace vk
