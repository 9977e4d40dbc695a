/*
 * Assembles the start-up scene: a title over a backdrop, a hidden loading panel, a hidden consent
 * dialog and the ad host. A preloadingscene script ties them together: it holds the panels and the
 * host, while the dialog's buttons and the loading bar's script hold a pointer back to it. Both
 * panels start switched off, so what appears first is up to that script. The first-run values can
 * also be written without building the scene.
 */
#include "scenes/startup_scene.h"

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/modal_panel.h"
#include "menus/fake_loading.h"
#include "monetisation/ad_manager.h"
#include "monetisation/preloadingscene.h"
#include "scenes/language_manager.h"
#include "scenes/menu_keys.h"
#include "scenes/ui_build.h"

namespace vk {

namespace {

constexpr float kBarSeconds = 1.5f;

// Moves its node into the kept scene once the node is live, so it survives every scene change.
class kept_for_the_run : public Script {
public:
    // The class handles no messages, so its table has just a name. The static is built on the
    // first call and shared by all instances.
    static const HandlerTable& handler_table() {
        static const HandlerTable table("kept_for_the_run");
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    void on_create() override { engine().keep_across_scenes(&node()); }
};

// The ad host lives for the whole run; a second visit to the start-up scene finds the first one.
SceneNode* ad_host(Scene& scene) {
    // The search goes through the engine rather than this scene, because a host from an earlier
    // visit has moved to the kept scene. The tag must match the one set below, or each visit would
    // add another AdManager.
    if (SceneNode* kept = scene.engine().find_with_tag("ads_obj")) return kept;
    SceneNode* host = scene.create_node("ads_obj");
    host->set_tag("ads_obj");
    host->add_script<AdManager>();
    host->add_script<kept_for_the_run>();
    return host;
}

// Builds the dialog hidden. `start` must outlive it, as both buttons are bound to that script.
SceneNode* build_consent_dialog(SceneNode* canvas, preloadingscene& start) {
    SceneNode* dialog = ui_fill(canvas, "dialog");
    dialog->add_script<Image>()->color = palette::dim;
    Image* box =
        ui_panel(dialog, "consent_box", anchor::centre, {0, -40}, {860, 420}, palette::panel);
    SceneNode* card = &box->node();
    ui_text(card, "consent_title", anchor::top, {0, -24}, {800, 70}, "consent_title"_key, 48.0f,
            TextAlign::MiddleCenter, palette::gold);
    ui_text(card, "consent_text", anchor::centre, {0, 30}, {760, 150}, "consent_text"_key, 28.0f);
    // Both buttons call the same handler, yes_consent; the last argument carries the answer, true
    // here and false for decline.
    Button* accept = ui_button(card, "consent_yes", anchor::bottom, {-170, 40}, {300, 80},
                               "accept"_key, palette::good, &start, "yes_consent", true);
    Button* decline = ui_button(card, "consent_no", anchor::bottom, {170, 40}, {300, 80},
                                "decline"_key, palette::quiet, &start, "yes_consent", false);
    auto* keys = dialog->add_script<ModalPanel>();
    keys->main_button = accept;
    // The back key counts as declining, so leaving by key still gives an answer.
    keys->back_button = decline;
    dialog->set_active(false);
    return dialog;
}

// Builds the bar, its percentage and the script that runs them. The panel is switched off before
// fake_loading is added, so the script is created on a panel that isn't showing yet.
SceneNode* build_loading_panel(SceneNode* canvas, preloadingscene& start) {
    SceneNode* panel = ui_fill(canvas, "loading_panel");
    panel->set_active(false);
    ui_panel(panel, "bar_back", anchor::centre, {0, -90}, {600, 24}, {1, 1, 1, 0.15f})
        ->raycast_target = false;
    Image* bar = ui_panel(panel, "loading_bar", anchor::centre, {0, -90}, {600, 24}, palette::good);
    // The bar has the same rectangle as the faint track behind it, so progress is shown by how
    // much of it is filled, with its size left alone.
    bar->fill_method = FillMethod::Horizontal;
    bar->raycast_target = false;
    Text* percent =
        ui_text(panel, "PercentageText", anchor::centre, {0, -140}, {300, 50}, "0%", 32.0f);
    auto* loading = panel->add_script<fake_loading>();
    loading->timeToLoad = kBarSeconds;
    loading->buttonToLoad = bar;
    loading->PercentageText = percent;
    // Gives the loading script a way back to the start-up logic.
    loading->preloadingscene_script = &start;
    return panel;
}

}  // namespace

void apply_startup_first_run_values(Engine& engine) {
    StartupPrefsOptions options;
    // The build kind is the one option chosen here; anything else in the struct keeps its default.
    options.debug_or_testing_mode = engine.debug_build();
    write_startup_first_run_values(engine, options);
}

void build_startup_scene(Scene& scene) {
    add_language_manager(scene);
    SceneNode* canvas = scene.create_node("startup_canvas");
    canvas->add_script<Canvas>();
    ui_fill(canvas, "backdrop")->add_script<Image>()->color = {0.05f, 0.07f, 0.15f, 1.0f};
    ui_text(canvas, "title_text", anchor::centre, {0, 60}, {900, 140}, "Vorrakin", 110.0f,
            TextAlign::MiddleCenter, palette::gold);

    // Created before the panels, because their buttons and loading script need its address. Its
    // own pointers can be filled in only after each panel exists, hence the assignments that
    // follow.
    auto* start = scene.create_node("preloadingscene")->add_script<preloadingscene>();
    start->ads_obj = ad_host(scene);
    start->loading_panel = build_loading_panel(canvas, *start);
    start->dialog = build_consent_dialog(canvas, *start);
    scene.create_node("menu_keys")->add_script<menu_keys>();
}

}  // namespace vk
