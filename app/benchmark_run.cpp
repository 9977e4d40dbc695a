/*
 * Runs the game frame by frame, measures the wall-clock time from the end of one frame to the end
 * of the next, and writes a header and then the statistics. One frame runs before the header and
 * counts towards the total. The loop then presses the race start and tries to seat the autopilot
 * after each frame until that has worked once. Warm-up frames are run but left out of the timing.
 */
#include "app/benchmark_run.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "app/demo_run.h"
#include "app/frame_time_stats.h"
#include "app/frontend.h"
#include "app/race_run.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"

namespace vk {

// The frame count includes the first frame and the warm-up. With 1800 frames and 30 of warm-up,
// the loop runs done from 1 to 1799 and times 30 to 1799, which is 1770 intervals. If the first
// frame fails, frames becomes 0 and the loop is skipped.
void run_benchmark(Engine& engine, Frontend& frontend, int64_t frames, std::ostream& out) {
    // The start scene takes over at the end of the first frame: the header can name it after.
    if (frames > 0 && !frontend.run_frame(engine)) frames = 0;
    const bool window = frontend.has_window();
    char header[200];
    const glm::vec2 screen = Canvas::screen_size();
    if (window)
        std::snprintf(header, sizeof header,
                      "benchmark: '%s', %lld frames in the window (%.0fx%.0f, vsync off), "
                      "the autopilot driving\n",
                      engine.active_scene_name().c_str(), static_cast<long long>(frames), screen.x,
                      screen.y);
    else
        std::snprintf(header, sizeof header,
                      "benchmark: no display, so running headless: '%s', %lld frames, the "
                      "autopilot driving; the figures are the simulation alone, nothing is drawn\n",
                      engine.active_scene_name().c_str(), static_cast<long long>(frames));
    out << header;

    using Clock = std::chrono::steady_clock;
    std::vector<double> frame_ms;
    frame_ms.reserve(static_cast<size_t>(frames));
    bool autopilot_started = false;
    int64_t done = frames > 0 ? 1 : 0;
    // Taken after the first frame and the header, so neither is part of an interval.
    Clock::time_point last = Clock::now();
    for (; done < frames; ++done) {
        if (!frontend.run_frame(engine)) break;
        const Clock::time_point now = Clock::now();
        if (done >= kBenchmarkWarmupFrames)
            frame_ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        // Moved on before the start-up work below, so the time spent there falls into the next
        // interval instead of being lost.
        last = now;
        // The scene is in place after the first frame; the autopilot's own work counts too.
        if (!autopilot_started) {
            press_race_start(engine);
            // ready_to_drive is tested first, so no autopilot is created before the car may be
            // driven; a null result means another try after the next frame.
            autopilot_started = ready_to_drive(engine) && start_autopilot(engine) != nullptr;
        }
    }

    const FrameTimeStats stats = frame_time_stats(frame_ms);
    const char* label = window ? "" : " (headless, simulation only)";
    char figures[400];
    // If the autopilot never started, a node still tagged gamestarter means the race was waiting
    // to begin; without one, the scene is reported as having nothing to drive.
    std::snprintf(
        figures, sizeof figures,
        "ran %lld frames, timed %zu after %lld warm-up frames%s%s\n"
        "frame time%s: median %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms\n"
        "fps%s: steady %.0f, mostly stable %.0f, typical %.0f\n",
        static_cast<long long>(done), stats.frames, static_cast<long long>(kBenchmarkWarmupFrames),
        autopilot_started                     ? ""
        : engine.find_with_tag("gamestarter") ? "; the race had not begun by the last frame"
                                              : "; the scene has no car and course to drive",
        done < frames ? "; the run ended early" : "", label, stats.median_ms, stats.p95_ms,
        stats.p99_ms, label, stats.steady_fps, stats.mostly_stable_fps, stats.typical_fps);
    out << figures;
    if (window) {
        std::snprintf(figures, sizeof figures, "render scale at the end: %.2f\n",
                      frontend.render_scale());
        out << figures;
    }
}

}  // namespace vk
