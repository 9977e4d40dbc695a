#include "app/demo_run.h"

#include <cstdio>

#include "app/flow_values.h"
#include "app/frontend.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_query.h"

namespace vk {

namespace {

void print_at(std::ostream& out, double game_time, const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.2f s] ", game_time);
    out << stamp << what << '\n';
}

}  // namespace

void run_demo(Engine& engine, Frontend& frontend, int64_t frames, std::ostream& out) {
    out << "demo: " << frames << " frames" << (engine.fixed_step() ? ", fixed step" : "") << '\n';
    size_t lines_seen = Log::lines().size();
    std::string scene = engine.active_scene_name();
    int64_t done = 0;
    for (; done < frames; ++done) {
        if (!frontend.run_frame(engine)) break;
        const double now = engine.time().game_time;
        const auto& lines = Log::lines();
        if (lines.size() < lines_seen) lines_seen = 0;  // the log dropped its oldest half
        for (; lines_seen < lines.size(); ++lines_seen) {
            const LogLine& line = lines[lines_seen];
            const char* level = line.level == LogLevel::Error     ? "error: "
                                : line.level == LogLevel::Warning ? "warning: "
                                                                  : "";
            print_at(out, now, level + line.text);
        }
        if (engine.active_scene_name() != scene) {
            scene = engine.active_scene_name();
            print_at(out, now, "scene " + quoted_for_message(scene));
        }
    }
    out << "texts on screen:";
    for (const std::string& text : active_texts(engine))
        out << ' ' << quoted_for_message(text);
    char summary[128];
    std::snprintf(summary, sizeof summary, "\nran %lld frames: %.2f s of game time\n",
                  static_cast<long long>(done), engine.time().game_time);
    out << summary;
}

}  // namespace vk
