// The main menu's garage and store on their own: three cars (free, 500 and 900 coins) with plain
// models, the garage panel, the store and the not-enough-coins panel on one canvas, over an
// in-memory store.
#pragma once

#include <gtest/gtest.h>

#include "economy/weapon_selection.h"
#include "economy/weapons_upgrade.h"
#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "race_ui/in_game_gui.h"
#include "scenes/garage_panel.h"
#include "scenes/race_content.h"
#include "scenes/store_panel.h"
#include "scenes/ui_build.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk::testing {

// Builds a small menu scene and gives tests short calls to drive it and read it back. The content
// made here feeds a scene builder registered in the constructor, which runs on loading and fills
// the raw node and script pointers that the helpers use. A test therefore saves its prefs first,
// then calls open_garage, which loads only if no garage is held, and after that presses handlers
// and asks what is shown. The prefs live in the fixture, while run_state is shared by the whole
// process and is reset on both sides of a test.
inline RaceContent garage_content() {
    RaceContent content;
    // Slot 0 stays as default-constructed, so a car's number is also its index; cars 1 to 3 need
    // four slots.
    content.garage_cars.resize(4);
    const char* const names[] = {"", "Pebble", "Comet", "Anvil"};
    const int prices[] = {0, 0, 500, 900};
    for (int number = 1; number <= 3; ++number) {
        GarageCar& car = content.garage_cars[number];
        car.present = true;
        car.name = names[number];
        car.price = prices[number];
        car.handling.top_speed_kmh = 150.0f + number * 20.0f;
        car.model = Template{"model", [](SceneNode& root) { root.create_child("paint"); }};
    }
    // Car 1 upgrades its speed to level 3 (200, then 400 coins) and its brakes to level 2; the
    // others have no upgrades.
    content.garage_cars[1].upgrades = {{"speed", {200, 400}}, {"brakes", {150}}};
    return content;
}

// The builder captures this fixture and reads content when the scene loads, not when it is
// registered, so a test may still change content before its first load.
struct GarageFixture : ::testing::Test {
    GarageFixture() {
        Canvas::set_screen_size(Canvas::kDefaultResolution);
        run_state().level_no = 0;
        run_state().is_Waiting = false;
        engine.services().prefs = &prefs;
        engine.register_scene("main_menu", [this](Scene& scene) {
            SceneNode* canvas = scene.create_node("canvas");
            canvas->add_script<Canvas>();
            menu = ui_fill(canvas, "main_menu_panel");
            const GaragePanel built = build_garage_panel(canvas, scene, content);
            garage = built.garage;
            garage_panel = built.panel;
            garage->main_menu = menu;
            garage->level_Selection_Panel = ui_fill(canvas, "level_list");
            garage->level_Selection_Panel->set_active(false);
            // The notice needs the garage panel to exist, and the store needs the notice, which
            // fixes this build order. The garage and its upgrade rows are built earlier, so they
            // are handed the notice afterwards.
            nec = build_not_enough_coins_panel(canvas, built.panel);
            garage->not_enough_coinobj = nec;
            for (inventory* row : built.upgrade_rows)
                row->not_enough_coinobj = nec;
            store = build_store_panel(canvas, nec, false);
        });
    }
    ~GarageFixture() override {
        run_state().level_no = 0;
        run_state().is_Waiting = false;
    }

    // A fresh install's progress and a menu loaded anew, for the next case of a table.
    void start_over() {
        // Only the keys named here are forgotten. A table that writes another one, such as car 2's
        // stats, must add it or the value leaks into the next case.
        for (const std::string& key :
             {std::string(keys::total_coins), std::string(keys::weapon_sel_1),
              std::string(keys::time_offer), keys::weapons_unlocked(1), keys::weapons_unlocked(2),
              keys::weapons_unlocked(3), keys::weapon_stat(1, keys::stat_speed),
              keys::weapon_stat(1, keys::stat_brakes)})
            prefs.remove(key);
        // Dropping the pointer is what makes the next open_garage load the scene again instead of
        // reopening the old one.
        garage = nullptr;
    }
    void load() {
        engine.load_scene("main_menu");
        frames(2);
    }
    void open_garage() {
        // With a garage already held the same scene is reopened, so tests can check what survives
        // closing the panel.
        if (!garage) load();
        menu->set_active(false);
        garage_panel->set_active(true);
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.run_frame();
    }
    bool shown(const std::string& name) const {
        // A missing node and a hidden one both give false, so a misspelt name passes an
        // expectation of false unnoticed.
        const SceneNode* node = engine.find_by_name(name);
        return node && node->active_in_hierarchy();
    }
    SceneNode* card(int number) const { return garage->guns[number].get(); }
    SceneNode* model(int number) const { return garage->cars_obj_script->characters[number].get(); }
    // The only card shown, or -1 when none or several are.
    int shown_card() const {
        // Looks at each card's own switch, not its parents', so a card still counts while the
        // whole panel is hidden. Slot 0 is included, so 0 is a possible answer.
        int found = -1;
        for (size_t k = 0; k < garage->guns.size(); ++k)
            if (garage->guns[k]->active_self()) {
                if (found != -1) return -1;
                found = static_cast<int>(k);
            }
        return found;
    }
    int shown_model() const {
        int found = -1;
        const auto& models = garage->cars_obj_script->characters;
        for (size_t k = 0; k < models.size(); ++k)
            if (models[k]->active_self()) {
                if (found != -1) return -1;
                found = static_cast<int>(k);
            }
        return found;
    }
    SceneNode* price_text(int number) const { return card(number)->find("locked_obj/price_text"); }

    // Declared before the engine, which keeps a pointer to it, so it is destroyed after the
    // engine.
    MemoryPrefStore prefs;
    Engine engine{{.fixed_step = true}};
    RaceContent content = garage_content();
    weapon_selection* garage = nullptr;
    SceneNode* garage_panel = nullptr;
    SceneNode* menu = nullptr;
    SceneNode* nec = nullptr;
    SceneNode* store = nullptr;
};

}  // namespace vk::testing
