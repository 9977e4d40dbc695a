/*
 * Runs a selection screen on which one model at a time moves in, stands at Mid_Point and moves
 * out. The Next and Prev clicks set a Move_ flag, every_frame() carries Character_Selected towards
 * the matching point, and the arrived_ methods switch current_character and send the new model in
 * from the opposite side. The character_btn_click family swaps models at once, without the walk.
 * The choice is kept in the prefs under keys::weapon_sel_1, which activate_character() reads back.
 */
#include "economy/character_selection.h"

#include <cmath>

#include "economy/weapon_selection.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "race/race_events.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

void show(const Ref<SceneNode>& node, bool shown) {
    if (node) node->set_active(shown);
}

}  // namespace

const HandlerTable& character_selection::handler_table() {
    static const HandlerTable table(
        "character_selection",
        {handler<&character_selection::Next_CharacterBtn_Clicked>("Next_CharacterBtn_Clicked"),
         handler<&character_selection::Prev_CharacterBtn_Clicked>("Prev_CharacterBtn_Clicked"),
         handler<&character_selection::character_btn_click>("character_btn_click"),
         handler<&character_selection::next_character_btn_click>("next_character_btn_click"),
         handler<&character_selection::prev_character_btn_click>("prev_character_btn_click"),
         handler<&character_selection::Character_Btn_Clicked>("Character_Btn_Clicked"),
         handler<&character_selection::buy_character>("buy_character"),
         handler<&character_selection::next_pressed>("next_pressed"),
         handler<&character_selection::next_pressed_G3>("next_pressed_G3"),
         handler<&character_selection::back_pressed>("back_pressed"),
         handler<&character_selection::make_character_enable>("make_character_enable"),
         handler<&character_selection::make_character_disable>("make_character_disable")});
    return table;
}

// Gives null for a number outside Players as well as for an empty slot, so callers can pass a
// saved number unchecked but must test the result.
SceneNode* character_selection::model(int number) const {
    if (number < 0 || number >= static_cast<int>(Players.size())) return nullptr;
    return Players[number].get();
}

void character_selection::show_card(int number, bool shown) {
    if (number >= 0 && number < static_cast<int>(guns.size())) show(guns[number], shown);
}

// Leaves card 0 as it is; on_activate() and on_deactivate() hide that one themselves.
void character_selection::hide_cards_from_1() {
    for (int k = 1; k < static_cast<int>(guns.size()); ++k)
        show_card(k, false);
}

void character_selection::hide_models() {
    for (const Ref<SceneNode>& car : Players)
        show(car, false);
}

void character_selection::set_button_sprite(int number, const std::string& sprite) {
    if (number < 0 || number >= static_cast<int>(btns_Character.size())) return;
    if (!btns_Character[number]) return;
    if (auto* image = btns_Character[number]->get_script<Image>()) image->sprite = sprite;
}

void character_selection::click() {
    if (Camera* camera = Camera::main()) send_message(&camera->node(), "Click");
}

// Numbers run from 1 to total_characters and wrap: with 5 in total, 4 gives 5 and 5 gives 1. Slot
// 0 is not reached by stepping.
int character_selection::next_number() const {
    return current_character + 1 > total_characters ? 1 : current_character + 1;
}

// With 5 in total, 3 gives 2 and 1 wraps to 5. The `previous < 0` test sends a current number of 0
// to 5 as well.
int character_selection::prev_number() const {
    const int previous = current_character - 1;
    return current_character == 1 || previous < 0 ? total_characters : previous;
}

void character_selection::on_create() {
    if (!charac_env)
        if (SceneNode* stand = find_with_tag("characters"))
            charac_env = stand->get_script<characer_selection_env>();
}

void character_selection::on_activate() {
    hide_cards_from_1();
    show_card(0, false);
    hide_models();
    // Undoes the selected sprite that Character_Btn_Clicked() may have left on a button.
    for (size_t i = 0; i < btns_Character.size(); ++i)
        set_button_sprite(static_cast<int>(i), Normal_Char_Sprite);
    engine().bus().post(ValuesChanged{});
    activate_character();
    engine().prefs().set_int(keys::weapon_sel_1, current_character);
}

void character_selection::on_deactivate() {
    for (int k = 0; k < static_cast<int>(guns.size()); ++k)
        show_card(k, false);
    hide_models();
}

// The yaw goes on the outer node, and the first child's own rotation is cleared so that it does
// not add to it.
void character_selection::turn(SceneNode* car, float yaw) {
    if (!car) return;
    car->set_euler_angles({0.0f, yaw, 0.0f});
    if (car->child_count() > 0) car->child(0)->set_local_euler_angles({0.0f, 0.0f, 0.0f});
}

// The animator is looked for on the first child, not on the node that moves.
void character_selection::trigger(SceneNode* car, const char* name) {
    if (!car || car->child_count() == 0) return;
    if (auto* animator = car->child(0)->get_script<Animator>()) animator->set_trigger(name);
}

void character_selection::enter_from(SceneNode* point, float yaw) {
    SceneNode* car = model(current_character);
    // Set before the null check, so a number without a model clears the selection and
    // step_towards() then does nothing, instead of moving the previous model.
    Character_Selected = car;
    if (!car) return;
    if (point) car->set_position(point->position());
    turn(car, yaw);
    car->set_active(true);
    if (car->child_count() > 0) car->child(0)->set_active(true);
    trigger(car, "Run");
    Move_Mid = true;
}

// Takes the number from the prefs, not from current_character, so a caller that wants to show a
// new choice has to save it first. With nothing saved yet, it starts at 1.
void character_selection::activate_character() {
    hide_cards_from_1();
    hide_models();
    PrefStore& prefs = engine().prefs();
    if (!prefs.has(keys::weapon_sel_1)) prefs.set_int(keys::weapon_sel_1, 1);
    current_character = prefs.get_int(keys::weapon_sel_1);
    show_card(current_character, true);
    enter_from(Left_Point.get(), -90.0f);
}

// Moves the selected model in a straight line and tells whether it has arrived. With speed 5 and a
// delta of 0.02 the step is 0.1, so a gap of 2 is shortened by a twentieth.
bool character_selection::step_towards(SceneNode* target) {
    SceneNode* car = Character_Selected.get();
    if (!car || !target) return false;
    const glm::vec3 from = car->position();
    const glm::vec3 to = target->position();
    const glm::vec3 gap = to - from;
    const float distance = std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z);
    const float step = speed * engine().time().delta;
    // Within one step of the target the model lands exactly on it, which prevents overshooting and
    // keeps a near-zero distance out of the division.
    car->set_position(distance <= step || distance < 1e-6f ? to : from + gap * (step / distance));
    // Arrival is judged on local x alone, though the move itself is made in world space on three
    // axes.
    return std::abs(car->local_position().x - target->local_position().x) < min_Pos;
}

// The order matters: arriving right or left calls enter_from(), which sets Move_Mid, so the new
// model already takes its first step towards the middle in the same frame.
void character_selection::every_frame() {
    if (Cancel_Updates) return;
    if (Move_Right && step_towards(Right_Point.get())) arrived_right();
    if (Move_Left && step_towards(Left_Point.get())) arrived_left();
    if (Move_Mid && step_towards(Mid_Point.get())) arrived_mid();
}

// Starts the current model's exit; the number changes later, in arrived_right(). A second click
// before then restarts the same exit and does not skip a character. Clearing the three flags first
// stops an entry still under way from pulling against the exit.
void character_selection::Next_CharacterBtn_Clicked() {
    Move_Right = Move_Left = Move_Mid = false;
    show_card(current_character, false);
    SceneNode* car = model(current_character);
    Character_Selected = car;
    turn(car, -90.0f);
    trigger(car, "Run");
    Move_Right = true;
    click();
}

void character_selection::Prev_CharacterBtn_Clicked() {
    Move_Right = Move_Left = Move_Mid = false;
    show_card(current_character, false);
    SceneNode* car = model(current_character);
    Character_Selected = car;
    turn(car, 90.0f);
    trigger(car, "Run");
    Move_Left = true;
    click();
}

// The model has left on the right, so the next one comes in from the left, still heading the same
// way. arrived_left() mirrors this with the previous number and the opposite yaw.
void character_selection::arrived_right() {
    Move_Right = false;
    show(Character_Selected, false);
    hide_cards_from_1();
    hide_models();
    current_character = next_number();
    show_card(current_character, true);
    enter_from(Left_Point.get(), -90.0f);
}

void character_selection::arrived_left() {
    Move_Left = false;
    show(Character_Selected, false);
    hide_cards_from_1();
    hide_models();
    current_character = prev_number();
    show_card(current_character, true);
    enter_from(Right_Point.get(), 90.0f);
}

void character_selection::arrived_mid() {
    // Cleared first so that the turn and the "PlayAnim" trigger happen once per arrival, not in
    // each frame spent at the middle.
    Move_Mid = false;
    turn(Character_Selected.get(), 0.0f);
    trigger(Character_Selected.get(), "PlayAnim");
}

// Hides the old card before showing the new one, so clicking the current number leaves its card
// visible. The choice is not saved here; next_pressed(), next_pressed_G3() or a purchase does
// that.
void character_selection::character_btn_click(int i) {
    show_card(current_character, false);
    show_card(i, true);
    hide_models();
    if (SceneNode* car = model(i)) car->set_active(true);
    current_character = i;
    click();
}

void character_selection::next_character_btn_click() {
    character_btn_click(next_number());
}

void character_selection::prev_character_btn_click() {
    character_btn_click(prev_number());
}

void character_selection::Character_Btn_Clicked(int no) {
    character_btn_click(no);
    set_button_sprite(no, Selected_Char_Sprite);
}

// The price is read from the label's text; a missing node, a missing label or text that gives no
// price ends the call with nothing changed. A balance equal to the price is enough: 500 coins buy
// a 500-coin character and leave 0.
void character_selection::buy_character(SceneNode* coins_req) {
    const Text* label = coins_req ? coins_req->get_script<Text>() : nullptr;
    const std::optional<int> price = label ? price_from_text(label->text) : std::nullopt;
    if (!price) {
        Log::warning("showroom: the price of car " + std::to_string(current_character) +
                     " is not a whole number; nothing bought");
        return;
    }
    PrefStore& prefs = engine().prefs();
    const int balance = prefs.get_int(keys::total_coins, 0);
    if (balance >= *price) {
        PrefChange purchase(prefs);  // the car and its price, saved together
        prefs.set_int(keys::characters_unlocked(current_character), 1);
        // Has to come before activate_character(), which reloads current_character from this key
        // and would otherwise go back to the earlier choice.
        prefs.set_int(keys::weapon_sel_1, current_character);
        hide_cards_from_1();
        activate_character();
        prefs.set_int(keys::total_coins, balance - *price);
        engine().bus().post(ValuesChanged{});
    } else if (not_enough_coinobj) {
        hide_models();
        show(not_enough_coinobj, true);
        // Passes this screen's node to the panel as the one that was open before it.
        send_message(not_enough_coinobj.get(), "set_prev_panel", &node());
    }
    click();
}

void character_selection::next_pressed(SceneNode*) {
    engine().prefs().set_int(keys::weapon_sel_1, current_character);
    node().set_active(false);
    hide_models();
    show(loading_panel, true);
    if (loading_panel) send_message(loading_panel.get(), "start_loading", std::string("1"));
}

void character_selection::next_pressed_G3(SceneNode*) {
    engine().prefs().set_int(keys::weapon_sel_1, current_character);
    node().set_active(false);
    hide_models();
    show(LevelSelectionPanel, true);
}

// Leaves without saving, so a character that was merely browsed is dropped and the next activation
// shows the saved one.
void character_selection::back_pressed() {
    node().set_active(false);
    hide_models();
}

void character_selection::make_character_enable() {
    if (SceneNode* car = model(current_character)) car->set_active(true);
}

void character_selection::make_character_disable() {
    hide_models();
}

}  // namespace vk
