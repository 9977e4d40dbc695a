#include "scenes/startup_scene.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "menus/fake_loading.h"
#include "race/game_manager.h"
#include "race_ui/show_values.h"
#include "scenes/language_manager.h"
#include "scenes/ui_build.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

constexpr float kBarSeconds = 1.5f;

// Goes on to the main menu when the bar is full.
class startup_hand_off : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("startup_hand_off",
                                        {handler<&startup_hand_off::now_start>("now_start")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    void on_create() override { apply_startup_first_run_values(engine()); }

    void now_start() {
        if (engine().has_scene("main_menu")) engine().load_scene("main_menu");
    }
};

}  // namespace

void apply_startup_first_run_values(Engine& engine) {
    StartupPrefsOptions options;
    options.debug_or_testing_mode = engine.debug_build();
    const std::vector<std::string> written =
        apply_first_run_values(engine.prefs(), startup_first_run_values(options));
    auto wrote = [&written](std::string_view key) {
        return std::find(written.begin(), written.end(), key) != written.end();
    };
    if (wrote(keys::sound_value)) GameManager1::sound_volume = 0.5f;
    if (wrote(keys::music_value)) GameManager1::music_volume = 0.5f;
    refresh_all_value_displays(engine);
}

void build_startup_scene(Scene& scene) {
    add_language_manager(scene);
    SceneNode* canvas = scene.create_node("startup_canvas");
    canvas->add_script<Canvas>();
    ui_fill(canvas, "backdrop")->add_script<Image>()->color = {0.05f, 0.07f, 0.15f, 1.0f};
    ui_text(canvas, "title_text", anchor::centre, {0, 60}, {900, 140}, "Vorrakin", 110.0f,
            TextAlign::MiddleCenter, palette::gold);

    auto* hand_off = scene.create_node("preloadingscene")->add_script<startup_hand_off>();
    ui_panel(canvas, "bar_back", anchor::centre, {0, -90}, {600, 24}, {1, 1, 1, 0.15f});
    Image* bar =
        ui_panel(canvas, "loading_bar", anchor::centre, {0, -90}, {600, 24}, palette::good);
    bar->fill_method = FillMethod::Horizontal;
    Text* percent =
        ui_text(canvas, "PercentageText", anchor::centre, {0, -140}, {300, 50}, "0%", 32.0f);

    SceneNode* loader = scene.create_node("fake_loading");
    loader->set_active(false);
    auto* loading = loader->add_script<fake_loading>();
    loading->timeToLoad = kBarSeconds;
    loading->buttonToLoad = bar;
    loading->PercentageText = percent;
    loading->preloadingscene_script = hand_off;
    loader->set_active(true);
}

}  // namespace vk
