#include "scenes/save_problem_banner.h"

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "scenes/ui_build.h"

namespace vk {

const HandlerTable& SaveProblemBanner::handler_table() {
    static const HandlerTable table("SaveProblemBanner", {});
    return table;
}

// Polled: the store only knows that a write failed, not who is on screen.
void SaveProblemBanner::every_frame() {
    if (!line) return;
    PrefStore* prefs = engine().services().prefs;
    const std::string notice = prefs ? save_problem_notice(*prefs) : std::string();
    if (notice != line->text) line->text = notice;
    SceneNode* banner = line->node().parent();
    if (banner && banner->active_self() != !notice.empty()) banner->set_active(!notice.empty());
}

void add_save_problem_banner(Engine& engine) {
    SceneNode* canvas = engine.create_node("save_problem_canvas");
    canvas->add_script<Canvas>()->sort_order = 1000;  // above every scene's own panels
    auto* notice = canvas->add_script<SaveProblemBanner>();
    // Neither takes the pointer: the buttons under it still work.
    Image* banner =
        ui_panel(canvas, "save_problem_banner", anchor::bottom, {0, 8}, {1000, 40}, palette::dim);
    banner->raycast_target = false;
    Text* line = ui_text(&banner->node(), "save_problem_line", anchor::centre, {0, 0}, {980, 36},
                         "", 24.0f, TextAlign::MiddleCenter, palette::warn);
    line->raycast_target = false;
    banner->node().set_active(false);
    notice->line = line;
    engine.keep_across_scenes(canvas);
}

}  // namespace vk
