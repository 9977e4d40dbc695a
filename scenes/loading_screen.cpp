#include "scenes/loading_screen.h"

#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/modal_panel.h"
#include "menus/loading_text.h"
#include "menus/scene_decorations.h"
#include "scenes/ui_build.h"

namespace vk {

SceneNode* build_loading_screen(Scene& scene) {
    SceneNode* canvas = scene.create_node("loading_canvas");
    canvas->add_script<Canvas>()->sort_order = 100;
    SceneNode* loading = ui_fill(canvas, "loading_obj");
    loading->add_script<Image>()->color = {0.04f, 0.05f, 0.10f, 1.0f};
    loading->set_active(false);
    auto* screen = loading->add_script<loading_text>();
    loading->add_script<ModalPanel>();  // over everything while it shows: no key reaches behind
    // The word ends where the dots begin, however long it is in the player's language.
    ui_text(loading, "loading_title", anchor::centre, {-250, 80}, {800, 100}, "loading"_key, 64.0f,
            TextAlign::MiddleRight, palette::gold);
    screen->loading_string = ui_text(loading, "loading_string", anchor::centre, {200, 80},
                                     {100, 100}, ".", 64.0f, TextAlign::MiddleLeft, palette::gold);
    ui_panel(loading, "loading_bar_back", anchor::centre, {0, -30}, {700, 28}, {1, 1, 1, 0.15f})
        ->raycast_target = false;
    Image* bar =
        ui_panel(loading, "loading_bar", anchor::centre, {0, -30}, {700, 28}, palette::good);
    bar->fill_method = FillMethod::Horizontal;
    bar->raycast_target = false;
    bar->set_fill_amount(0.0f);
    screen->loading_bar = bar;
    screen->percentage_loaded =
        ui_text(loading, "percentage_loaded", anchor::centre, {0, -90}, {300, 60}, "0%", 40.0f);
    // A tip for the race ahead, a different one each time.
    Text* tip = ui_text(loading, "loading_tip", anchor::centre, {0, -200}, {1000, 60}, "", 28.0f,
                        TextAlign::MiddleCenter, palette::text);
    tip->node().add_script<show_random_texts>()->texts = {"tip_boosters", "tip_air_time",
                                                          "tip_revive", "tip_reset"};
    return loading;
}

}  // namespace vk
