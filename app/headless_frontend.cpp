/*
 * Steps the engine one frame per call until a stop is asked for, by a signal or by the game. The
 * signal handler just sets a flag, which run_frame reads before each frame, so a frame under way
 * runs to its end.
 */
#include "app/headless_frontend.h"

#include <csignal>
#include <thread>

#include "engine/engine.h"

namespace vk {

namespace {
volatile std::sig_atomic_t g_stop = 0;

void on_stop_signal(int) {
    g_stop = 1;
}
}  // namespace

void install_stop_signals() {
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
}
bool stop_requested() {
    return g_stop != 0;
}
void request_stop() {
    g_stop = 1;
}
void clear_stop_request() {
    g_stop = 0;
}

bool HeadlessFrontend::run_frame(Engine& engine) {
    if (stop_requested() || game_asked_to_quit(engine)) return false;
    engine.run_frame();
    if (!pace_) return true;

    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(Time::kFixedFrame));
    // With a 16.7 ms frame, 10 ms of work leaves about 6.7 ms to sleep.
    const auto now = Clock::now();
    // After a stall, start counting again from now rather than racing to catch up.
    if (!started_ || now > next_frame_ + frame) next_frame_ = now;
    started_ = true;
    next_frame_ += frame;
    std::this_thread::sleep_until(next_frame_);
    return true;
}

}  // namespace vk
