/*
 * Builds the garage in two halves that share one numbering: cards on the canvas and models on a
 * stand in the scene. Entry 0 of both lists is a spare, so card n and model n belong to
 * garage_cars[n]. The weapon_selection script is added first, because the stand is handed to it
 * and the cards' buttons bind to it. The panel, the cards and the offer are built hidden, and the
 * returned GaragePanel gives the caller the nodes and scripts to wire up.
 */
#include "scenes/garage_panel.h"

#include <string>
#include <vector>

#include "economy/car_stats.h"
#include "economy/weapon_selection.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene.h"
#include "engine/ui/modal_panel.h"
#include "menus/touch_viewers.h"
#include "race_ui/show_values.h"
#include "scenes/race_content.h"
#include "scenes/ui_build.h"
#include "scenes/upgrade_panel.h"

namespace vk {

namespace {

constexpr glm::vec2 kCardSize{400, 520};
constexpr float kStandTop = 0.0f;  // the cars settle on the stand's top, at the scene's origin

// A solid slab the cars stand on: drawn, and hit by their wheels and bodies.
SceneNode* slab(SceneNode& parent, const std::string& name, glm::vec3 at, MeshShape shape,
                glm::vec3 size, Color colour) {
    SceneNode* node = parent.create_child(name);
    node->set_layer(layers::Ground);
    node->set_local_position(at);
    add_coloured_mesh(*node, shape, size, colour);
    auto* solid = node->add_script<Collider>();
    solid->size = size;
    return node;
}

// `y` is the label's top, counted down from the card's top and so negative; `fill` is the share of
// the bar that is coloured, with 1 a full bar.
void stat_bar(SceneNode* card, const std::string& name, const TextKey& label, float y, float fill) {
    // The label ends short of its bar: a long word (BESCHLEUNIGUNG) shrinks instead of touching.
    ui_text(card, name + "_label", anchor::top_left, {24, y}, {158, 30}, label, 22.0f,
            TextAlign::MiddleLeft, palette::gold);
    // The 18-high bar sits 6 below the label's top to share its middle: (30 - 18) / 2 = 6. Across,
    // 190 + 186 = 376 leaves 24 of the card's 400, the same margin as on the left.
    Image* back =
        ui_panel(card, name + "_back", anchor::top_left, {190, y - 6}, {186, 18}, {1, 1, 1, 0.15f});
    back->raycast_target = false;
    Image* bar =
        ui_panel(&back->node(), name + "_bar", anchor::top_left, {0, 0}, {186, 18}, palette::good);
    bar->fill_method = FillMethod::Horizontal;
    bar->fill_origin = FillOrigin::Left;
    bar->set_fill_amount(fill);
    bar->raycast_target = false;
}

// Car `number`'s card: name, stat bars, the locked face (price, buy) and the owned face (equip,
// play). A number with no car gets a card that says so and can be neither bought nor chosen.
SceneNode* build_card(SceneNode* panel, int number, const GarageCar& car,
                      const std::vector<CarHandling>& lineup, weapon_selection& garage) {
    const std::string prefix = "car_card_" + std::to_string(number);
    Image* box = ui_panel(panel, prefix, anchor::right, {-30, 10}, kCardSize, palette::panel);
    SceneNode* card = &box->node();
    card->set_active(false);
    // A car's name is its own, in every language.
    if (car.present)
        ui_text(card, "car_name", anchor::top, {0, -20}, {kCardSize.x, 60}, car.name, 40.0f,
                TextAlign::MiddleCenter, palette::text);
    else
        ui_text(card, "car_name", anchor::top, {0, -20}, {kCardSize.x, 60}, "not_available"_key,
                40.0f, TextAlign::MiddleCenter, palette::text);
    auto* face = card->add_script<guns>();
    face->this_weapon_no = number;
    // The card's number is set before this return, so a card without a car still knows its place
    // in the list. It has no stat bars or buttons, and its locked_obj and unlocked_obj are not
    // set.
    if (!car.present) return card;

    const CarStatBars bars = car_stat_bars(car.handling, lineup);
    stat_bar(card, "speed", "stat_speed"_key, -110, bars.speed);
    stat_bar(card, "acceleration", "stat_acceleration"_key, -150, bars.acceleration);
    stat_bar(card, "grip", "stat_handling"_key, -190, bars.grip);
    stat_bar(card, "brakes", "stat_braking"_key, -230, bars.brakes);

    SceneNode* locked = ui_node(card, "locked_obj", anchor::bottom, {0, 0}, {kCardSize.x, 240});
    ui_text(locked, "price_label", anchor::top, {-70, -30}, {160, 50}, "price"_key, 28.0f,
            TextAlign::MiddleRight, palette::gold);
    Text* price = ui_text(locked, "price_text", anchor::top, {100, -30}, {160, 50},
                          std::to_string(car.price), 36.0f, TextAlign::MiddleLeft);
    // buy_weapon is bound with the price text's node as its argument, not with the number, so that
    // node must stay even if the price is shown in another way.
    ui_button(locked, "buy_button", anchor::bottom, {0, 40}, {300, 80}, "buy"_key, palette::good,
              &garage, "buy_weapon", &price->node());
    face->locked_obj = locked;

    // The owned face takes the same 240-high strip at the card's foot as the locked one, so the
    // two are meant to be shown one at a time.
    SceneNode* owned = ui_node(card, "unlocked_obj", anchor::bottom, {0, 0}, {kCardSize.x, 240});
    ui_text(owned, "owned_text", anchor::top, {0, 0}, {kCardSize.x, 44}, "owned"_key, 30.0f,
            TextAlign::MiddleCenter, palette::good);
    auto* buttons = card->add_script<equip_weapon_buttons>();
    Button* equip = ui_button(owned, "equip_button", anchor::bottom, {0, 40}, {300, 80},
                              "select"_key, palette::button, buttons, "btn_equip");
    buttons->equip_btn_obj = &equip->node();
    Text* equipped = ui_text(owned, "equipped_text", anchor::bottom, {0, 130}, {300, 40},
                             "selected"_key, 26.0f, TextAlign::MiddleCenter, palette::good);
    equipped->node().set_active(false);
    buttons->equiped_btn_obj = &equipped->node();
    // Play lies exactly over the equip button: same anchor, offset and size. The buttons script
    // holds both nodes, and with both active one would cover the other.
    Button* play = ui_button(owned, "play_button", anchor::bottom, {0, 40}, {300, 80}, "play"_key,
                             palette::good, &garage, "next_pressed");
    buttons->play_button = &play->node();
    // A car with no upgrades gets no button. The car's number goes with the event, since one
    // upgrade panel serves the whole garage. Offset 128 leaves 8 units above the button below,
    // which ends at 40 + 80 = 120.
    if (!car.upgrades.empty())
        ui_button(owned, "open_upgrades_button", anchor::bottom, {0, 128}, {300, 56}, "upgrade"_key,
                  palette::button, &garage, "upgrade_weapon", number);
    face->unlocked_obj = owned;
    return card;
}

// The stand, the showroom floor, a light, and the menu's camera circling the stand.
characer_selection_env* build_stand(Scene& scene, const RaceContent& content, GaragePanel& out) {
    SceneNode* stand = scene.create_node("selection_cars");
    stand->set_tag("selection_cars");
    // A slab's position is its middle, so half its 0.5 height below kStandTop puts its top at 0.
    // The floor's top is at -0.6 + 0.1 = -0.5, level with the stand's underside.
    slab(*stand, "stand_top", {0, kStandTop - 0.25f, 0}, MeshShape::Cylinder, {7.0f, 0.5f, 7.0f},
         {0.78f, 0.80f, 0.86f, 1.0f});
    slab(*stand, "showroom_floor", {0, kStandTop - 0.6f, 0}, MeshShape::Box, {60, 0.2f, 60},
         {0.16f, 0.18f, 0.24f, 1.0f});
    auto* models = stand->add_script<characer_selection_env>();

    models->characters.emplace_back(stand->create_child("no_car"));  // the spare for car 0
    for (size_t number = 1; number < content.garage_cars.size(); ++number) {
        const GarageCar& car = content.garage_cars[number];
        // The node is made even when the car is absent or has no model, because characters is
        // indexed by car number and a gap would shift the cars after it.
        SceneNode* model = stand->create_child("stand_car_" + std::to_string(number));
        model->set_local_position({0, kStandTop + 0.9f, 0});
        model->set_local_euler_angles({0, 35, 0});
        if (car.present && car.model) {
            car.model.build(*model);
            // A drag across the stand turns the car on it.
            auto* turner = model->add_script<rotateChar>();
            turner->rotateSpeed = 30.0f;
            turner->RotateSpeedTouch = 1.0f;
        }
        model->set_active(false);
        models->characters.emplace_back(model);
    }
    // Called once the list is complete, so that the spare and the last car are in it too.
    models->make_allcharater_off();

    SceneNode* eye = scene.create_node("menu_camera");
    eye->set_tag(Camera::kMainCameraTag);
    auto* camera = eye->add_script<Camera>();
    camera->clear = CameraClear::SolidColor;
    camera->clear_color = {0.07f, 0.10f, 0.20f, 1.0f};
    camera->field_of_view = 50.0f;
    // The slow turn around the stand; the car itself turns under a drag.
    auto* orbit = eye->add_script<OrbitViewer>();
    orbit->Offset = {0, 0.9f, 0};
    orbit->distance = 8.0f;
    orbit->Speed = 12.0f;
    orbit->SetTransform(stand);
    // Above the car, looking down on it: the orbit keeps this height.
    eye->set_position(eye->position() + glm::vec3(0, 2.2f, 0));
    // Aimed after the raise, because an angle taken from the lower position would point over the
    // car. TargetPos is read here, so this stays after SetTransform.
    eye->set_euler_angles(look_euler(orbit->TargetPos - eye->position()));

    out.stand = stand;
    out.camera = camera;
    return models;
}

}  // namespace

GaragePanel build_garage_panel(SceneNode* canvas, Scene& scene, const RaceContent& content) {
    GaragePanel out;
    // No backdrop: the stand shows through the panel.
    SceneNode* panel = ui_fill(canvas, "character_Selection");
    panel->set_active(false);
    auto* garage = panel->add_script<weapon_selection>();
    garage->cars_obj_script = build_stand(scene, content, out);

    ui_text(panel, "garage_title", anchor::top_left, {30, -24}, {400, 70}, "garage"_key, 56.0f,
            TextAlign::MiddleLeft, palette::gold);
    ui_text(panel, "garage_coins_label", anchor::top_right, {-170, -30}, {140, 40}, "coins"_key,
            26.0f, TextAlign::MiddleRight, palette::gold);
    ui_text(panel, "garage_coins_value", anchor::top_right, {-30, -30}, {130, 40}, "0", 30.0f,
            TextAlign::MiddleLeft)
        ->node()
        .add_script<show_values>()
        ->type = show_values::value_type::coins;

    // Absent cars are left out, so their handling values don't count when the stat bars set one
    // car against the others. The list must be full before the first card is built.
    std::vector<CarHandling> lineup;
    for (const GarageCar& car : content.garage_cars)
        if (car.present) lineup.push_back(car.handling);

    // Card 0 has no guns script, number or buttons. It pads the list so that guns[1] is car 1, as
    // characters[1] is on the stand.
    Image* spare =
        ui_panel(panel, "car_card_0", anchor::right, {-30, 10}, kCardSize, palette::panel);
    ui_text(&spare->node(), "spare_text", anchor::centre, {0, 0}, {kCardSize.x, 60},
            "choose_car"_key, 36.0f);
    spare->node().set_active(false);
    garage->guns.emplace_back(&spare->node());
    for (size_t number = 1; number < content.garage_cars.size(); ++number)
        garage->guns.emplace_back(build_card(panel, static_cast<int>(number),
                                             content.garage_cars[number], lineup, *garage));

    ui_button(panel, "prev_button", anchor::bottom, {-170, 40}, {120, 90}, "<", palette::button,
              garage, "prev_weapon_btn_click");
    ui_button(panel, "next_button", anchor::bottom, {170, 40}, {120, 90}, ">", palette::button,
              garage, "next_weapon_btn_click");
    Button* back = ui_button(panel, "back_button", anchor::bottom_left, {30, 40}, {200, 80},
                             "back"_key, palette::quiet, garage, "back_pressed");
    // Going back through the modal panel uses this same button, so both ways out end in
    // back_pressed.
    panel->add_script<ModalPanel>()->back_button = back;

    const UpgradePanel upgrades = build_upgrade_panel(panel, panel, content);
    garage->upgrade_panel = upgrades.panel;
    out.upgrades = upgrades.panel;
    out.upgrade_rows = upgrades.rows;

    // Shown once, the first time the garage opens around level 3.
    SceneNode* offer = ui_fill(panel, "oneTimeOffer");
    offer->add_script<Image>()->color = palette::dim;
    Image* offer_box = ui_panel(offer, "card", anchor::centre, {0, 0}, {640, 320}, palette::panel);
    ui_text(&offer_box->node(), "title", anchor::top, {0, -20}, {640, 80}, "special_offer"_key,
            52.0f, TextAlign::MiddleCenter, palette::gold);
    ui_text(&offer_box->node(), "offer_text", anchor::centre, {0, 10}, {600, 60},
            "cars_are_yours"_key, 28.0f);
    Button* offer_ok = ui_button(&offer_box->node(), "ok_button", anchor::bottom, {0, 30},
                                 {220, 66}, "ok"_key, palette::good, nullptr, "");
    // No handler is bound by name, so this listener is what closes the offer. The plain pointer it
    // keeps is to the button's own ancestor.
    offer_ok->add_listener([offer] { offer->set_active(false); });
    auto* offer_keys = offer->add_script<ModalPanel>();
    // Confirm and back both lead to the one button, so either closes the offer.
    offer_keys->main_button = offer_ok;
    offer_keys->back_button = offer_ok;
    offer->set_active(false);
    garage->oneTimeOffer = offer;

    out.panel = panel;
    out.garage = garage;
    return out;
}

}  // namespace vk
