/*
 * Builds one panel holding a hidden card for each garage car, and on each card a row for each stat
 * that car can upgrade. A row's line node carries three scripts joined by pointers: the level bar,
 * its read-out and the purchase script, which the row's button calls. The panel's own script holds
 * the cards and the garage panel, and answers the back button. The purchase scripts are also
 * returned, so the caller can finish wiring them.
 */
#include "scenes/upgrade_panel.h"

#include <string>

#include "economy/weapons_upgrade.h"
#include "engine/scene_node.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/text.h"
#include "scenes/menu_panel_kit.h"
#include "scenes/race_content.h"
#include "state/car_upgrades.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

constexpr glm::vec2 kCardSize{900, 470};
constexpr float kRowHeight = 84.0f;

// The grip stat is shown to the player as handling. Whatever matches none of the first three gets
// the braking label, so a new stat needs a line of its own here.
TextKey stat_label(const std::string& stat) {
    if (stat == keys::stat_speed) return "stat_speed"_key;
    if (stat == keys::stat_acceleration) return "stat_acceleration"_key;
    if (stat == keys::stat_grip) return "stat_handling"_key;
    return "stat_braking"_key;
}

// One stat of car `number`: label, level bar with its read-out, price and upgrade button.
inventory* build_row(SceneNode* card, SceneNode* panel, int number, const UpgradeRow& row,
                     int index) {
    const std::string name = "upgrade_" + row.stat;
    // Rows stack downward from 120 below the card's top, clear of the title and the car's name,
    // which end at 110. Row 3 starts at -372 and ends at -456, just inside the 470 high card; a
    // fifth row would run past its bottom edge.
    const float y = -120.0f - kRowHeight * static_cast<float>(index);
    SceneNode* line = ui_node(card, name, anchor::top, {0, y}, {kCardSize.x, kRowHeight});
    ui_text(line, "label", anchor::left, {30, 0}, {220, 40}, stat_label(row.stat), 24.0f,
            TextAlign::MiddleLeft, palette::gold);

    Image* back = ui_panel(line, "bar_back", anchor::left, {250, 0}, {200, 22}, {1, 1, 1, 0.15f});
    back->raycast_target = false;
    // The bar is as large as its back and sits exactly over it; the level shows through the
    // horizontal fill from the left, not through the node's width.
    Image* bar = ui_panel(&back->node(), "bar", anchor::top_left, {0, 0}, {200, 22}, palette::good);
    bar->fill_method = FillMethod::Horizontal;
    bar->fill_origin = FillOrigin::Left;
    bar->raycast_target = false;
    Text* value = ui_text(line, "read_out", anchor::left, {465, 0}, {100, 40}, "", 22.0f,
                          TextAlign::MiddleLeft, palette::text);

    Text* price = ui_text(line, "price_text", anchor::right, {-200, 0}, {160, 40}, "", 26.0f,
                          TextAlign::MiddleRight, palette::gold);

    // Scripts go on in the order they read: the bar first, so the read-out sees its level.
    auto* level_bar = line->add_script<bar_fill>();
    // Stat, car number and level range must match those given to the purchase script below, or the
    // bar would show a different level from the one being bought.
    level_bar->inventory_name = row.stat;
    level_bar->weapon_number = number;
    level_bar->initial_value = kFirstUpgradeLevel;
    level_bar->final_value = row.top_level();
    level_bar->bar_image = bar;
    auto* read_out = line->add_script<inventory_handler>();
    read_out->fill_bar = bar;
    read_out->percentage_txt = value;
    read_out->is_speed = false;

    auto* buy = line->add_script<inventory>();
    buy->weapon_upgrade_panel = panel;
    buy->inventory_name = row.stat;
    buy->weapon_number = number;
    buy->initial_value = kFirstUpgradeLevel;
    buy->final_value = row.top_level();
    buy->upgrade_price_text = price;
    // Index = level: nothing buys levels 0 and 1.
    buy->upgrade_prices = {0, 0};
    // The two zeros put prices[0] at index 2, the level it buys. Prices {100, 200, 300} become {0,
    // 0, 100, 200, 300}, whose last index, 4, equals top_level().
    buy->upgrade_prices.insert(buy->upgrade_prices.end(), row.prices.begin(), row.prices.end());
    buy->level_bar = level_bar;
    buy->read_out = read_out;
    Button* button = ui_button(line, "upgrade_button", anchor::right, {-24, 0}, {160, 60},
                               "upgrade"_key, palette::good, buy, "upgrade_pressed");
    // The button needs the purchase script as its target, so it is built after it and its node is
    // handed back here.
    buy->upgrade_btn = &button->node();
    return buy;
}

}  // namespace

UpgradePanel build_upgrade_panel(SceneNode* parent, SceneNode* garage_panel,
                                 const RaceContent& content) {
    UpgradePanel out;
    SceneNode* panel = menu_panel(parent, "weapons_upgrade_panel", palette::dim);
    auto* upgrades = panel->add_script<weapons_upgrade>();
    upgrades->weapons_selection_panel = garage_panel;
    out.panel = panel;
    out.script = upgrades;

    // A car that is not present still gets its card, just without a name, so a card's index in
    // guns stays equal to the car number its rows were built with.
    for (size_t number = 0; number < content.garage_cars.size(); ++number) {
        const GarageCar& car = content.garage_cars[number];
        Image* box = ui_panel(panel, "upgrade_card_" + std::to_string(number), anchor::centre,
                              {0, 20}, kCardSize, palette::panel);
        SceneNode* card = &box->node();
        card->set_active(false);
        upgrades->guns.emplace_back(card);
        ui_text(card, "upgrade_title", anchor::top, {0, -16}, {kCardSize.x, 60}, "car_upgrades"_key,
                44.0f, TextAlign::MiddleCenter, palette::gold);
        // A car's name is its own, in every language.
        if (car.present)
            ui_text(card, "upgrade_car_name", anchor::top, {0, -70}, {kCardSize.x, 40}, car.name,
                    30.0f, TextAlign::MiddleCenter, palette::text);
        // Rows of all cars go into one flat list, car by car, in the order of each car's upgrades.
        for (size_t i = 0; i < car.upgrades.size(); ++i)
            out.rows.push_back(
                build_row(card, panel, static_cast<int>(number), car.upgrades[i], int(i)));
    }
    Button* back = ui_button(panel, "upgrade_back_button", anchor::bottom, {0, 30}, {240, 76},
                             "back"_key, palette::quiet, upgrades, "back_pressed");
    panel_keys(panel, back, back);
    return out;
}

}  // namespace vk
