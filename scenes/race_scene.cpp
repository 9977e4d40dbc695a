/*
 * Builds the whole race scene by making nodes, adding scripts to them and storing pointers between
 * them. build_race_scene creates the game_starter and the InGameGUI first, because the builders
 * above it fill fields of those two and bind buttons to them. Buttons and clip events name their
 * handlers as strings, and some nodes are found again by name, so a rename has to be made in both
 * places. The order of the calls matters: the HUD exists before the parts that look it up, and
 * later panels on a canvas lie over earlier ones. The starter's node is moved to the end once
 * everything else is there.
 */
#include "scenes/race_scene.h"

#include <string>

#include "economy/store.h"
#include "economy/store_selection.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/render/light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "menus/loading_text.h"
#include "race/audio_sources_collector.h"
#include "race/car_engine_sound.h"
#include "race/game_manager.h"
#include "race/game_starter.h"
#include "race/ingame_music.h"
#include "race/race_keys.h"
#include "race/volume_keeper.h"
#include "race_ui/in_game_gui.h"
#include "race_ui/panel_helpers.h"
#include "race_ui/show_values.h"
#include "race_ui/start_prompt.h"
#include "scenes/effect_nodes.h"
#include "scenes/hud_outline.h"
#include "scenes/language_manager.h"
#include "scenes/loading_screen.h"
#include "scenes/race_cameras.h"
#include "scenes/sound_nodes.h"
#include "scenes/speed_panel.h"
#include "scenes/start_arch.h"
#include "scenes/store_panel.h"
#include "scenes/ui_build.h"
#include "state/game_data.h"

namespace vk {

namespace {

// Dark letters on the gold badge.
constexpr Color kBadgeInk{0.10f, 0.08f, 0.02f, 1.0f};
// The pink of the gate that runs the clock fast.
constexpr Color kFastClockPink{0.90f, 0.22f, 0.62f, 0.92f};
// The checkpoint's XP award: a light green that stays bright on its dark pill.
constexpr Color kXpInk{0.50f, 0.95f, 0.58f, 1.0f};

// --- environments ---

void build_environments(Scene& scene, const RaceContent& content, game_starter& starter) {
    // The list keeps the content's numbering, so entry 0 stays an empty reference and environment
    // n sits at index n. With three entries in the content, nodes are made for 1 and 2.
    starter.environments.assign(content.environments.size(), Ref<SceneNode>());
    for (size_t number = 1; number < content.environments.size(); ++number) {
        const RaceEnvironment& look = content.environments[number];
        SceneNode* env = scene.create_node("environment_" + std::to_string(number));
        env->set_tag("env");
        auto* meta = env->add_script<env_start_meta>();
        // Each environment carries the sky, ambient colour and fog of all the numbered
        // environments, not just its own, up to the fixed size of the meta arrays. The second
        // bound keeps a longer content list from writing past those arrays.
        for (size_t i = 1; i < content.environments.size() && i < env_start_meta::kLookCount; ++i) {
            meta->skyboxes[i] = content.environments[i].sky;
            meta->ambient_color[i] = content.environments[i].ambient;
            meta->fogs[i] = content.environments[i].fog;
        }
        env->add_script<Vehicle_ENV_Script>()->End_Point = look.finish_marker;
        // The start position script keeps the fireworks node, which rests inactive here, so
        // whoever sets them off has to activate the node through this field.
        auto* fireworks_point = env->add_script<Level_Start_Position>();
        SceneNode* fireworks = env->create_child("Fireworks");
        fireworks->set_active(false);
        add_fireworks(*fireworks);
        fireworks_point->Fireworks = fireworks;

        SceneNode* sun = env->create_child("sun");
        sun->set_euler_angles(look.sun_euler);
        auto* light = sun->add_script<Light>();
        light->color = look.sun_colour;
        light->intensity = look.sun_intensity;
        // Scenery is an optional function. Without it the environment still gets its sun,
        // fireworks and finish marker, and no scenery child is made.
        if (look.scenery) look.scenery(*env->create_child("scenery"));
        starter.environments[number] = env;
    }
}

// --- the countdown ---

Level_Start_Countdown* build_countdown(SceneNode* canvas, game_starter& starter) {
    // The root stays active while the display inside it starts inactive. The starter receives the
    // display, and the caller receives the script, because the sounds and the link back to the
    // starter are filled in later by build_race_scene.
    SceneNode* root = ui_node(canvas, "countdown_root", anchor::centre, {0, 80}, {400, 240});
    SceneNode* display =
        ui_node(root, "level_start_countdown_text", anchor::centre, {0, 0}, {400, 240});
    display->set_active(false);
    const char* const kCounts[] = {"3", "2", "1", "go"};
    for (int i = 0; i < 4; ++i) {
        // The clip below switches these texts by node name, so the names made here must match its
        // list: count_3, count_2, count_1 and count_go.
        Text* count = ui_text(display, std::string("count_") + (i < 3 ? kCounts[i] : "go"),
                              anchor::centre, {0, 0}, {400, 240}, kCounts[i], 150.0f);
        count->color = i < 3 ? palette::gold : palette::good;
        // The digits read the same in every language; the last caption is a word and goes through
        // the translation.
        if (i == 3) localize(count);
        count->node().set_active(false);
    }

    // 3, 2, 1 a second apart, then GO; the car is freed when the count ends.
    AnimationClip clip;
    clip.name = "countdown";
    clip.length = 3.2f;
    const std::string names[] = {"count_3", "count_2", "count_1", "count_go"};
    for (int i = 0; i < 4; ++i) {
        // Each digit goes off at the moment the next one comes on: 3 shows from 0 to 0.9 s, 2 from
        // 0.9 to 1.8 and 1 from 1.8 to 2.7. GO comes on at 2.7 and has no off key, so it stays
        // until the clip ends at 3.2.
        clip.add_active_key(i * 0.9f, true, names[i]);
        if (i < 3) clip.add_active_key((i + 1) * 0.9f, false, names[i]);
    }
    // The first four sound events share their times with the on keys above, so a change to the 0.9
    // s step has to be made here as well. The fifth follows GO by 0.2 s.
    clip.add_event(0.0f, "PlaySFX", 3);
    clip.add_event(0.9f, "PlaySFX", 2);
    clip.add_event(1.8f, "PlaySFX", 1);
    clip.add_event(2.7f, "PlaySFX", 4);
    clip.add_event(2.9f, "PlaySFX", 5);
    // Both events sit at 3.2 s, exactly the clip's length, with the race start added ahead of the
    // removal. Lengthening the count means moving these two along with clip.length.
    clip.add_event(3.2f, "Start_Race");
    clip.add_event(3.2f, "destroy_");
    auto* animator = display->add_script<Animator>();
    animator->add_state("countdown", clip);

    // The audio source shares the node with the countdown script and the animator, so the clip's
    // events, their handlers and the sound output all live on the display.
    display->add_script<AudioSource>();
    auto* countdown = display->add_script<Level_Start_Countdown>();
    starter.level_start_countdown_text = display;
    return countdown;
}

// --- the in-race panels ---

SceneNode* full_panel(SceneNode* canvas, const std::string& name, Color colour) {
    SceneNode* panel = ui_fill(canvas, name);
    panel->add_script<Image>()->color = colour;
    // Every panel made here starts closed, so building the scene shows none of them; the code that
    // keeps the pointer has to open it.
    panel->set_active(false);
    return panel;
}

// Enter presses the panel's main button and Esc its back button while it is the top-most one.
void owns_keys(SceneNode* panel, Button* main, Button* back) {
    // Either button may be null, which leaves that key without a button on this panel. Passing the
    // same button twice makes both keys do the same thing, as the pause panel does with resume.
    auto* keys = panel->add_script<ModalPanel>();
    keys->main_button = main;
    keys->back_button = back;
}

// Returns the box and not the panel, so what callers add is placed relative to the card. The node
// name "card" is part of the path bind_control_buttons searches, so renaming it would leave the
// control mode buttons without a binding.
SceneNode* card(SceneNode* panel, const TextKey& title, glm::vec2 size, Color title_colour) {
    Image* box = ui_panel(panel, "card", anchor::centre, {0, 0}, size, palette::panel);
    ui_text(&box->node(), "title", anchor::top, {0, -20}, {size.x, 80}, title, 56.0f,
            TextAlign::MiddleCenter, title_colour);
    return &box->node();
}

// Medic kits and air strikes, each with the count owned; with none left the store opens.
void build_item_buttons(SceneNode* hud, InGameGUI& gui) {
    // One row of the item list. The handler is a method name on the GUI, and y is measured down
    // from the top edge of the HUD, hence the negative values.
    struct Item {
        const char* name;
        const char* caption;  // a text key
        const char* handler;
        show_values::value_type count;
        float y;
    };
    // The rows lie 76 apart (-110 and -186) and a button is 64 high, which leaves a gap of 12. A
    // third item would go at -262.
    const Item items[] = {
        {"medic_kit_button", "medic_kit", "medi_kit_pressed", show_values::value_type::medic, -110},
        {"air_strike_button", "air_strike", "air_strike_pressed",
         show_values::value_type::airstrike, -186}};
    for (const Item& item : items) {
        // The button's own caption is empty because two texts inside it take its place: the item's
        // name on the left and the count on the right.
        Button* button = ui_button(hud, item.name, anchor::top_left, {24, item.y}, {200, 64}, "",
                                   palette::quiet, &gui, item.handler);
        ui_text(&button->node(), "caption", anchor::left, {12, 0}, {140, 64}, TextKey{item.caption},
                22.0f, TextAlign::MiddleLeft);
        // The "0" is a starting text; the show_values script on the same node is told which count
        // it stands for.
        ui_text(&button->node(), "count", anchor::right, {-12, 0}, {50, 64}, "0", 30.0f,
                TextAlign::MiddleRight, palette::gold)
            ->node()
            .add_script<show_values>()
            ->type = item.count;
    }
}

// Beside the timer, in the pink of the gate that starts it: the factor the clock runs fast by.
void build_fast_clock_pill(SceneNode* hud, InGameGUI& gui) {
    // The timer's back is 220 wide and centred, so it ends at 110. This pill is 104 wide and
    // centred at 172, so it starts at 120, 10 clear of the timer. Both have their middle 44 below
    // the top edge: 12 + 32 and 22 + 22.
    Image* pill =
        ui_panel(hud, "fast_clock_pill", anchor::top, {172, -22}, {104, 44}, kFastClockPink);
    // The pill is there to be read, so it is taken out of the pointer hits and cannot block what
    // lies beneath it.
    pill->raycast_target = false;
    gui.fast_clock_pill = &pill->node();
    gui.fast_clock_text =
        ui_text(&pill->node(), "fast_clock_text", anchor::centre, {0, 0}, {104, 44}, "", 32.0f);
    pill->node().set_active(false);
}

// Returns the pause button.
Button* build_hud(SceneNode* canvas, InGameGUI& gui, game_starter& starter) {
    SceneNode* hud = ui_fill(canvas, "hud");
    // The HUD is registered as one node, so switching it off takes all the texts, buttons and
    // pills below it along.
    gui.objs_to_disable.emplace_back(hud);

    ui_panel(hud, "timer_back", anchor::top, {0, -12}, {220, 64}, palette::dim);

    // The level and the coins share one pill: over snow or a pale sky loose letters do not read.
    ui_panel(hud, "stats_back", anchor::top_left, {14, -10}, {250, 94}, palette::hud_back)
        ->raycast_target = false;
    gui.timerText = ui_text(hud, "timerText", anchor::top, {0, -12}, {220, 64}, "0:00", 40.0f);
    build_fast_clock_pill(hud, gui);

    ui_text(hud, "level_label", anchor::top_left, {26, -16}, {116, 40}, "level"_key, 24.0f,
            TextAlign::MiddleLeft, palette::gold);
    Text* level_text = ui_text(hud, "level_no_text", anchor::top_left, {146, -16}, {110, 40}, "1",
                               30.0f, TextAlign::MiddleLeft);
    // The starter gets the node and not the Text, so code that writes the level number has to
    // fetch the script from it.
    starter.level_no_text = &level_text->node();

    ui_text(hud, "coins_label", anchor::top_left, {26, -58}, {116, 38}, "coins"_key, 22.0f,
            TextAlign::MiddleLeft, palette::gold);
    Text* coins = ui_text(hud, "coins_value", anchor::top_left, {146, -58}, {110, 38}, "0", 28.0f,
                          TextAlign::MiddleLeft);
    // The coin count goes through show_values, so neither the GUI nor the starter needs a pointer
    // to this text.
    coins->node().add_script<show_values>()->type = show_values::value_type::coins;

    // This button is also returned, because the revive offer uses it as its back button.
    Button* pause = ui_button(hud, "pause_button", anchor::top_right, {-20, -16}, {84, 64}, "II",
                              palette::button, &gui, "paused_btn_pressed");
    // The GUI keeps the pointer to this button, but the press goes to the starter, which owns the
    // reset handler.
    gui.ResetCarPosBtn = ui_button(hud, "ResetCarPosBtn", anchor::top_right, {-116, -16}, {120, 64},
                                   "reset"_key, palette::warn, &starter, "Reset_Player_Car");

    build_item_buttons(hud, gui);

    Image* air =
        ui_panel(hud, "AirTime_Panel", anchor::top, {0, -100}, {460, 110}, palette::hud_back);
    // The GUI gets the panel and its two texts separately: the panel to show or hide as a whole,
    // the texts to change. The panel starts hidden.
    gui.AirTime_Panel = &air->node();
    gui.AirTime_StatusText =
        ui_text(&air->node(), "AirTime_StatusText", anchor::top, {0, -6}, {460, 44}, "air_time"_key,
                34.0f, TextAlign::MiddleCenter, palette::gold);
    gui.AirTime_points =
        ui_text(&air->node(), "AirTime_points", anchor::bottom, {0, 6}, {460, 56}, "0", 48.0f);
    air->node().set_active(false);

    // "XP +" and the points meet in the middle of their pill and read as one: "XP +16".
    Image* xp =
        ui_panel(hud, "XP_Panel", anchor::top_right, {-20, -100}, {220, 70}, palette::hud_back);
    gui.XP_Panel = &xp->node();
    // The label is 100 wide around -50, so its right-aligned text ends at 0. The points are 90
    // wide around 51, so their left-aligned text begins at 6. The gap stays 6 however many digits
    // the award has.
    ui_text(&xp->node(), "xp_label", anchor::centre, {-50, 0}, {100, 60}, "xp_plus"_key, 30.0f,
            TextAlign::MiddleRight, kXpInk);
    gui.XP_points = ui_text(&xp->node(), "XP_points", anchor::centre, {51, 0}, {90, 60}, "0", 34.0f,
                            TextAlign::MiddleLeft, kXpInk);
    xp->node().set_active(false);

    Image* wrong =
        ui_panel(hud, "Wrong_Direction_Panel", anchor::centre, {0, 160}, {480, 80}, palette::bad);
    ui_text(&wrong->node(), "wrong_text", anchor::centre, {0, 0}, {480, 80}, "wrong_way"_key,
            44.0f);
    gui.Wrong_Direction_Panel = &wrong->node();
    wrong->node().set_active(false);
    return pause;
}

// Builds the pause card with its control mode row. The mode buttons leave here without a binding,
// since the control canvas is not passed in; bind_control_buttons must run afterwards to make them
// work.
void build_pause_panel(SceneNode* canvas, InGameGUI& gui) {
    SceneNode* panel = full_panel(canvas, "pause_panel", palette::dim);
    gui.pause_panel = panel;
    SceneNode* box = card(panel, "paused"_key, {620, 480}, palette::text);
    Button* resume = ui_button(box, "resume_button", anchor::centre, {0, 90}, {300, 70},
                               "resume"_key, palette::good, &gui, "resume_pressed");
    // Resume is both the main and the back button, so Enter and Esc both return to the race, and a
    // second Esc undoes the one that paused it.
    owns_keys(panel, resume, resume);
    ui_button(box, "restart_button", anchor::centre, {-160, 0}, {280, 64}, "restart"_key,
              palette::button, &gui, "restart_btn_pressed");
    ui_button(box, "home_button", anchor::centre, {160, 0}, {280, 64}, "home"_key, palette::button,
              &gui, "home_btn_pressed");
    // The handler takes the pressed button's own node as its argument, and that node exists only
    // once the button is made. So the button is created without a handler and gets its binding on
    // the next line; the sound button works the same way.
    Button* music = ui_button(box, "music_button", anchor::centre, {-160, -90}, {280, 60},
                              "music"_key, palette::quiet, nullptr, "");
    music->add_binding(&gui, "music_clicked", &music->node());
    Button* sound = ui_button(box, "sound_button", anchor::centre, {160, -90}, {280, 60},
                              "sound"_key, palette::quiet, nullptr, "");
    sound->add_binding(&gui, "sound_clicked", &sound->node());

    // The four control modes, with a tick on the chosen one.
    const char* const kModes[] = {"BUTTONS", "TILT", "WHEEL", "STICK"};
    const char* const kModeKeys[] = {"control_buttons", "control_tilt", "control_wheel",
                                     "control_stick"};
    for (int mode = 0; mode < 4; ++mode) {
        // The four centres are -225, -75, 75 and 225, symmetrical about the middle of the card. At
        // 140 wide the buttons leave 10 between them.
        const glm::vec2 at{-225.0f + mode * 150.0f, -180.0f};
        Button* choose =
            ui_button(box, std::string("control_") + kModes[mode], anchor::centre, at, {140, 56},
                      TextKey{kModeKeys[mode]}, palette::quiet, nullptr, "");
        (void)choose;
        // The tick is centred 36 below the button's centre. The button reaches down 28 and the
        // tick is 8 high, so it starts 4 below the button's edge.
        Image* tick = ui_panel(box, std::string("control_tick_") + std::to_string(mode),
                               anchor::centre, at + glm::vec2(0, -36), {110, 8}, palette::gold);
        tick->raycast_target = false;
        tick->node().set_active(false);
        // The ticks are added in mode order, so the index in this list is the mode number: entry 2
        // belongs to WHEEL.
        gui.control_ticks.emplace_back(&tick->node());
    }
}

// Finds the mode buttons by the names build_pause_panel gave them and passes the position in the
// list as the mode, so both lists must hold the same names in the same order. A button that is not
// found is skipped without any message.
void bind_control_buttons(SceneNode* pause_panel, ControlCanvas& controls) {
    const char* const kModes[] = {"BUTTONS", "TILT", "WHEEL", "STICK"};
    for (int mode = 0; mode < 4; ++mode)
        if (SceneNode* node = pause_panel->find(std::string("card/control_") + kModes[mode]))
            if (auto* button = node->get_script<Button>())
                button->add_binding(&controls, "choose_control_mode", mode);
}

// Esc on the offer pauses the race: the pause panel then opens above it. "No thanks" under the
// revive ends the race at once, for a player who would rather not wait out the ring.
void build_revive_offer(SceneNode* canvas, InGameGUI& gui, Button* pause) {
    SceneNode* panel = full_panel(canvas, "get_A_Life", palette::dim);
    // The GUI gets the pointers to this panel, its ring and its two button groups. Keeping them as
    // fields lets it open the offer and pick a group without searching by name.
    gui.get_A_Life = panel;
    SceneNode* box = card(panel, "continue_question"_key, {560, 600}, palette::gold);

    // A faint back of the same size and place lies under the gold ring, so the part the radial
    // fill has emptied still shows as a pale track.
    Image* ring_back =
        ui_panel(box, "ring_back", anchor::centre, {0, 60}, {200, 200}, {1, 1, 1, 0.15f});
    ring_back->raycast_target = false;
    Image* ring = ui_panel(box, "life_Content", anchor::centre, {0, 60}, {200, 200}, palette::gold);
    // The fill runs around the centre starting from the top, which lets one number, the filled
    // share, stand for the time left.
    ring->fill_method = FillMethod::Radial360;
    ring->fill_origin = FillOrigin::Top;
    ring->raycast_target = false;
    gui.life_Content = ring;
    // The seconds left, counted in real time by the ring's own timer.
    Image* seconds_ring = ui_panel(box, "revive_timer", anchor::centre, {0, 60}, {150, 150},
                                   {0.10f, 0.13f, 0.24f, 1.0f});
    seconds_ring->raycast_target = false;
    auto* timer = seconds_ring->node().add_script<timer_counter>();
    // The length is read from the GUI once, while the scene is built. A later change to the GUI's
    // value does not reach this timer, and the seconds shown would no longer match it.
    timer->total_time = gui.waitTime_For_Paid_Life;
    timer->counter_text = ui_text(&seconds_ring->node(), "revive_seconds", anchor::centre, {0, 0},
                                  {150, 150}, "5", 64.0f);

    SceneNode* buy = ui_node(box, "buy_LifeContent", anchor::bottom, {0, 100}, {520, 130});
    Button* revive = ui_button(buy, "revive_coins_button", anchor::centre, {0, 0}, {360, 80},
                               "revive_for_coins"_key, palette::good, &gui, "Give_The_Life", false);
    // The back button is the HUD's pause button, from outside this panel. That is why build_hud
    // has to run first and hand it over.
    owns_keys(panel, revive, pause);
    gui.buy_LifeContent = buy;

    // The video group has the same anchor, position and size as the coin group, so with both
    // active the buttons would lie on top of each other. The coin group starts active inside the
    // panel and this one inactive.
    SceneNode* video = ui_node(box, "video_LifeContent", anchor::bottom, {0, 100}, {520, 130});
    // Shown only while the ad switch allows videos; the rewarded offer binds its button.
    SceneNode* watch = &ui_button(video, "revive_video_button", anchor::centre, {0, 0}, {360, 80},
                                  "watch_video"_key, palette::warn, nullptr, "")
                            ->node();
    watch->add_script<can_enable>();
    video->set_active(false);
    gui.video_LifeContent = video;

    ui_button(box, "no_thanks_button", anchor::bottom, {0, 28}, {300, 60}, "no_thanks"_key,
              palette::quiet, &gui, "no_thanks_pressed");
}

// Fixes the size, the anchor and the receiver for the buttons of the end panels, which leaves the
// place, caption, colour and handler to the caller. A button is 220 wide, so centres 240 apart
// leave a gap of 20.
Button* result_button(SceneNode* box, const std::string& name, glm::vec2 at, const TextKey& caption,
                      Color colour, InGameGUI& gui, const std::string& handler) {
    return ui_button(box, name, anchor::centre, at, {220, 66}, caption, colour, &gui, handler);
}

void build_result_panels(SceneNode* canvas, InGameGUI& gui) {
    // This panel stands between the finish and the result. It gets a ModalPanel although it has no
    // buttons: while it is open it counts as the top-most panel, so Esc does not fall through to
    // the pause button.
    gui.pre_Success_panel = full_panel(canvas, "pre_Success_panel", palette::dim);
    owns_keys(gui.pre_Success_panel.get(), nullptr, nullptr);  // the keys wait for the result

    SceneNode* success = full_panel(canvas, "level_success_panel", palette::dim);
    gui.level_success_panel = success;
    SceneNode* box = card(success, "level_complete"_key, {760, 500}, palette::good);
    gui.level_stars_text = ui_text(box, "level_stars", anchor::centre, {0, 140}, {400, 50}, "",
                                   44.0f, TextAlign::MiddleCenter, palette::gold);
    // The rows form two columns that meet near the centre. A caption is 240 wide around -135 and
    // ends at -15, and its value around 135 begins at 15, so 30 lies between them on each row.
    ui_text(box, "coins_caption", anchor::centre, {-135, 95}, {240, 50}, "coins"_key, 34.0f,
            TextAlign::MiddleRight, palette::gold);
    gui.game_end_total_coins = ui_text(box, "game_end_total_coins", anchor::centre, {135, 95},
                                       {240, 50}, "0", 44.0f, TextAlign::MiddleLeft);
    ui_text(box, "time_caption", anchor::centre, {-135, 45}, {240, 50}, "time"_key, 34.0f,
            TextAlign::MiddleRight, palette::gold);
    gui.timeTaken = ui_text(box, "timeTaken", anchor::centre, {135, 45}, {240, 50}, "0:00.0", 40.0f,
                            TextAlign::MiddleLeft);
    ui_text(box, "best_caption", anchor::centre, {-135, -2}, {240, 44}, "best_time"_key, 30.0f,
            TextAlign::MiddleRight, palette::gold);
    gui.best_time_text = ui_text(box, "best_time", anchor::centre, {135, -2}, {240, 44}, "", 34.0f,
                                 TextAlign::MiddleLeft);
    // The badge is on the time row. It is 170 wide around 280, so it ends at 365, inside the
    // card's half width of 380. It starts hidden and the GUI keeps the node to show it.
    SceneNode* badge = ui_node(box, "new_best_badge", anchor::centre, {280, 45}, {170, 44});
    badge->add_script<Image>()->color = palette::gold;
    ui_text(badge, "new_best_text", anchor::centre, {0, 0}, {170, 44}, "new_best"_key, 26.0f,
            TextAlign::MiddleCenter, kBadgeInk);
    badge->set_active(false);
    gui.new_best_badge = badge;
    Button* next = result_button(box, "next_button", {240, -80}, "next"_key, palette::good, gui,
                                 "next_button_pressed");
    result_button(box, "restart_button", {0, -80}, "restart"_key, palette::button, gui,
                  "restart_btn_pressed");
    Button* home = result_button(box, "home_button", {-240, -80}, "home"_key, palette::button, gui,
                                 "home_btn_pressed");
    // Enter goes on to the next level and Esc goes home; restart has no key on this panel. Both
    // buttons have to be made before this call, since it stores their pointers.
    owns_keys(success, next, home);
    result_button(box, "upgrade_button", {-120, -170}, "garage"_key, palette::quiet, gui,
                  "upgrade_button_pressed");
    // The GUI keeps this button's node as well, so it can be switched separately from the rest of
    // the result.
    gui.share_button = &result_button(box, "share_button", {120, -170}, "share_bonus"_key,
                                      palette::quiet, gui, "share_add_coins")
                            ->node();

    SceneNode* fail = full_panel(canvas, "level_fail_panel", palette::dim);
    gui.level_fail_panel = fail;
    SceneNode* fail_box = card(fail, "level_failed"_key, {700, 380}, palette::bad);
    Button* restart = result_button(fail_box, "restart_button", {-230, -40}, "restart"_key,
                                    palette::good, gui, "restart_btn_pressed");
    Button* fail_home = result_button(fail_box, "home_button", {0, -40}, "home"_key,
                                      palette::button, gui, "home_btn_pressed");
    // After a failed level Enter means restart, since there is no next button here; Esc still goes
    // home.
    owns_keys(fail, restart, fail_home);
    result_button(fail_box, "buy_button", {230, -40}, "store"_key, palette::warn, gui,
                  "buy_button_pressed");

    SceneNode* doubled = full_panel(canvas, "doubled_panel", palette::dim);
    gui.doubled_panel = doubled;
    SceneNode* doubled_box = card(doubled, "coins_doubled"_key, {560, 320}, palette::gold);
    gui.double_coins_text =
        ui_text(doubled_box, "double_coins_text", anchor::centre, {0, 10}, {400, 70}, "0", 56.0f);
    Button* doubled_ok = result_button(doubled_box, "ok_button", {0, -100}, "ok"_key, palette::good,
                                       gui, "ok_pressed_doubled");
    // There is a single way out of this panel, so both keys press OK.
    owns_keys(doubled, doubled_ok, doubled_ok);
}

// Builds the panels for rating, the gift, the store and the coin notice. They come last on the
// race canvas, so they lie over the HUD and the result panels.
void build_small_panels(SceneNode* canvas, InGameGUI& gui) {
    SceneNode* rate = full_panel(canvas, "rate_us_panel", palette::dim);
    gui.rate_us_panel = rate;
    SceneNode* rate_box = card(rate, "enjoying_the_ride"_key, {640, 320}, palette::gold);
    Button* rate_button = result_button(rate_box, "rate_button", {-120, -60}, "rate_us"_key,
                                        palette::good, gui, "rate_us_pressed");
    Button* later = ui_button(rate_box, "later_button", anchor::centre, {120, -60}, {220, 66},
                              "later"_key, palette::button, &gui, "yes_or_no", 0);
    // Esc counts as "later", so the back key closes the question through the same handler as the
    // button and does not leave it unanswered.
    owns_keys(rate, rate_button, later);

    SceneNode* note = full_panel(canvas, "notification_panel", palette::dim);
    gui.notification_panel = note;
    SceneNode* note_box = card(note, "gift_for_you"_key, {600, 320}, palette::gold);
    ui_text(note_box, "gift_text", anchor::centre, {0, 10}, {500, 60}, "gift_coins"_key, 44.0f);
    Button* thanks = result_button(note_box, "close_button", {0, -100}, "thanks"_key, palette::good,
                                   gui, "close_notification_reward");
    owns_keys(note, thanks, thanks);

    // The notice goes above the store: a purchase that falls short opens it over the store.
    gui.store_panel = build_store_panel(canvas, nullptr, true);
    gui.not_enough_coins_panel = build_not_enough_coins_panel(canvas, nullptr);
    // The store opens the notice itself, so its selection script needs the pointer. The script is
    // read straight from the returned node, so build_store_panel has to put store_selection on
    // that node and not on a child.
    gui.store_panel->get_script<store_selection>()->not_enough_coinobj = gui.not_enough_coins_panel;
}

// The button and the keys' hint keep to the bottom strip of the screen, below the car the chase
// view shows at the start: the player sees the car they are about to drive.
SceneNode* build_start_panel(SceneNode* canvas, game_starter& starter) {
    // Unlike the other panels this one is not made by full_panel: it stays active, so it is there
    // when the race opens, and its tint is a light 0.25 black.
    SceneNode* panel = ui_fill(canvas, "start_panel");
    panel->add_script<Image>()->color = {0, 0, 0, 0.25f};
    Button* start = ui_button(panel, "start_button", anchor::bottom, {0, 62}, {400, 76},
                              "tap_to_start"_key, palette::good, &starter, "start_the_game");
    // There is no back button, so Esc has nothing to press while the start panel is the top-most
    // one.
    owns_keys(panel, start, nullptr);
    // The caption is looked up by the name ui_button gives it, the button's name plus "_label". If
    // it is not found, the plain caption stays and the prompt script is left out.
    if (SceneNode* caption = start->node().find_child("start_button_label"))
        caption->add_script<start_prompt>();
    ui_text(panel, "start_hint", anchor::bottom, {0, 14}, {1000, 42}, "drive_hint"_key, 22.0f);
    return panel;
}

// Keeps the mode inside the three level lists, 1 to 3. Any other value falls back to the first
// list: 0 and 4 both give 1, while 2 stays 2.
int mode_list(int mode) {
    return mode >= 1 && mode <= 3 ? mode : 1;
}

}  // namespace

// Puts the scene together in an order the builders rely on. The starter and GUI come first, then
// the controls and the race canvas, then the parts that need pieces of those. The content is read
// here and its templates are handed on to the starter, which keeps them for the race.
void build_race_scene(Scene& scene, const RaceContent& content) {
    add_language_manager(scene);
    const int mode = mode_list(game_data::get_Instance()->mode_is);

    SceneNode* starter_node = scene.create_node("gamestarter");
    starter_node->set_tag("gamestarter");
    auto* starter = starter_node->add_script<game_starter>();
    // The mode is used directly as the index, so the content needs entries up to 3; entry 0 is not
    // picked by this function.
    starter->levels = content.levels[mode];
    starter->players = content.players;
    // Content without a marker of its own gets the built-in one, so the starter has a checkpoint
    // template either way.
    starter->checkPointPrefab =
        content.checkpoint_marker ? content.checkpoint_marker : checkpoint_marker_template();
    starter->AnbienrColor = {150, 150, 165, 255};

    build_environments(scene, content, *starter);

    SceneNode* gui_node = scene.create_node("ingamegui");
    gui_node->set_tag("ingamegui");
    auto* gui = gui_node->add_script<InGameGUI>();
    gui_node->add_script<GameManager>();
    gui_node->add_script<store>()->is_game_play = true;
    SceneNode* items = scene.create_node("store_item_controller");
    items->add_script<store_item_controller>();
    add_air_strike(*scene.create_node("air_strike"));
    gui->store_controller = items;
    // The collector is on the GUI's node, so the GUI's audio_Collector is that node itself. Each
    // node with race audio made below has to be added to it by hand, or it is missing from the
    // collection.
    auto* sounds = gui_node->add_script<AudioSourcesCollector>();
    gui->audio_Collector = gui_node;

    SceneNode* controls_node = scene.create_node("control_canvas");
    ControlCanvas& controls = build_control_canvas(*controls_node);
    starter->tarvoCanvas = &controls;
    gui->objs_to_disable.emplace_back(controls_node);
    // A control canvas may lack any of these buttons. The GUI then holds null for it, so code
    // using the three fields has to check them.
    gui->LeftButton = controls.left ? &controls.left->node() : nullptr;
    gui->RightButton = controls.right ? &controls.right->node() : nullptr;
    gui->GasInput = controls.gas ? &controls.gas->node() : nullptr;

    SceneNode* canvas = scene.create_node("race_canvas");
    canvas->add_script<Canvas>()->sort_order = 10;
    Button* pause_button = build_hud(canvas, *gui, *starter);
    // Finds the HUD by name on the canvas, as the cameras do further down, so build_hud must have
    // run and its node must keep the name "hud".
    build_speed_panel(canvas->find_child("hud"), controls);
    starter->start_panel = build_start_panel(canvas, *starter);
    starter->racing_Flag = build_start_arch(scene);
    Level_Start_Countdown* countdown = build_countdown(canvas, *starter);
    // Completes the countdown that build_countdown left half filled: the starter's node, and the
    // clips its sound events need.
    countdown->starter = starter_node;
    countdown->three = content.sounds.three;
    countdown->two = content.sounds.two;
    countdown->one = content.sounds.one;
    countdown->go_go = content.sounds.go_go;
    countdown->node().add_script<audiopausecsharp>();
    sounds->Add_Object(&countdown->node());
    // Without a music clip no music node is made at all, so nothing may count on "race_music"
    // being in the scene.
    if (content.sounds.music) {
        SceneNode* music_node = build_music_node(scene, "race_music", content.sounds.music);
        // The source must not begin by itself when its node becomes active; the ingame_music
        // script holds the clips and takes over that choice. Both of its slots get the same clip,
        // as the content has a single race track.
        music_node->get_script<AudioSource>()->play_on_activate = false;
        auto* music = music_node->add_script<ingame_music>();
        music->clip1 = content.sounds.music;
        music->clip2 = content.sounds.music;
        sounds->Add_Object(music_node);
    }
    SceneNode* sound_player = build_race_sound_player(scene, content.sounds);
    sounds->Add_Object(sound_player);
    // The cameras' node joins the HUD and the controls in the list of things to disable together.
    gui->objs_to_disable.emplace_back(
        build_race_cameras(scene, *sound_player, *canvas->find_child("hud")));
    build_button_sound_node(scene, content.sounds);
    build_revive_offer(canvas, *gui, pause_button);
    build_result_panels(canvas, *gui);
    build_small_panels(canvas, *gui);
    // Comes after the builders that put texts on the race canvas, so those texts exist by now. The
    // pause canvas is made afterwards and is not part of this call.
    outline_hud_texts(canvas);
    // The pause panel can open over any race panel (the revive offer among them), so it has a
    // canvas of its own above the race's.
    SceneNode* pause_canvas = scene.create_node("pause_canvas");
    // The race canvas has order 10, so 20 puts the whole pause canvas above it, whatever the order
    // of the panels inside either one.
    pause_canvas->add_script<Canvas>()->sort_order = 20;
    build_pause_panel(pause_canvas, *gui);
    // This is the first point where both sides exist: the controls were built early, and the mode
    // buttons have just been made with the pause panel.
    bind_control_buttons(gui->pause_panel.get(), controls);

    gui->loading_obj = build_loading_screen(scene);

    scene.create_node("race_keys")->add_script<race_keys>();

    // The setup wakes last, so it meets every other node already live.
    scene.move_root_last(starter_node);
}

}  // namespace vk
