// DesktopPlatform: the Platform service of the desktop game. A desktop has no store app and no
// screen to turn, so orientation and frame rate are only remembered; the sleep time-out is for
// the window to apply, and a quit request is what the front-ends look at after each frame.
#pragma once

#include <string>

#include "engine/services/platform.h"

namespace vk {

class DesktopPlatform : public Platform {
public:
    static constexpr const char* kPackageId = "org.vorrakin.game";

    std::string package_id() const override { return kPackageId; }
    StoreKind store() const override { return StoreKind::None; }

    ScreenOrientation orientation() const override { return orientation_; }
    void set_orientation(ScreenOrientation orientation) override { orientation_ = orientation; }

    SleepTimeout sleep_timeout() const override { return sleep_; }
    void set_sleep_timeout(SleepTimeout timeout) override { sleep_ = timeout; }

    int target_frame_rate() const override { return frame_rate_; }
    void set_target_frame_rate(int fps) override {
        frame_rate_ = fps > 0 ? fps : kDefaultFrameRate;
    }

    void request_quit() override { quit_ = true; }
    bool quit_requested() const override { return quit_; }

private:
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    SleepTimeout sleep_ = SleepTimeout::SystemSetting;
    int frame_rate_ = kDefaultFrameRate;
    bool quit_ = false;
};

}  // namespace vk
