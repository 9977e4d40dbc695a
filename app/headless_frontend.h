// The headless front-end: no window, no input, no drawing. A fixed-step run goes flat out; a
// wall-clock run is paced to 60 frames a second so game time and real time agree.
#pragma once

#include <chrono>

#include "app/frontend.h"

namespace vk {

class HeadlessFrontend final : public Frontend {
public:
    explicit HeadlessFrontend(bool pace_to_wall_clock) : pace_(pace_to_wall_clock) {}

    bool run_frame(Engine& engine) override;
    bool save_screenshot(const std::filesystem::path& file, std::string* why_not) override {
        return true;
    }
    bool has_window() const override { return false; }

private:
    bool pace_;
    std::chrono::steady_clock::time_point next_frame_{};
    bool started_ = false;
};

// Ctrl-C and SIGTERM end the run between frames, so progress is flushed and the scene's scripts
// get their destroy hooks. Safe to call more than once.
void install_stop_signals();
bool stop_requested();
void request_stop();
void clear_stop_request();  // tests

}  // namespace vk
