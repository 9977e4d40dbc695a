// The garage: stepping through the cars both ways, buying at the price boundary, choosing a car,
// and what a fresh install or an odd stored car number shows.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/physics_world.h"
#include "state/game_data.h"
#include "state/run_state.h"
#include "tests/economy/garage_fixture.h"

namespace vk {
namespace {

using testing::GarageFixture;

// Drives the garage by calling its button handlers directly, then compares the card on show, the
// model on the stand and the saved keys. Card and model are switched separately, so many tests
// check both. Prefs have to be written before the garage opens, because opening reads the chosen
// car and fills in missing keys. Tables that need a clean garage for each case call start_over
// first; the stepping tables keep one garage open and set their own starting point.
struct GarageTest : GarageFixture {};

TEST_F(GarageTest, StepsWrapAroundBothWays) {
    struct Case {
        const char* name;
        int from;
        bool next;  // the next button, else the previous one
        int to;
    };
    const Case cases[] = {
        {"next from the last", 3, true, 1},
        {"next in the middle", 1, true, 2},
        {"previous from the first", 1, false, 3},
        {"previous in the middle", 3, false, 2},
    };
    open_garage();
    for (const Case& c : cases) {
        // This call moves only the card, so the model is put on the same car by hand. The step
        // that follows must then move both: from 3, next gives card 1 and model 1, skipping slot
        // 0.
        garage->next_weapon_btn_click_no(c.from);
        garage->cars_obj_script->make_charater_on(c.from);
        if (c.next)
            garage->next_weapon_btn_click();
        else
            garage->prev_weapon_btn_click();
        EXPECT_EQ(garage->current_weapon, c.to) << c.name;
        EXPECT_EQ(shown_card(), c.to) << c.name;
        EXPECT_EQ(shown_model(), c.to) << c.name;
    }
}

TEST_F(GarageTest, AStraightChoiceOfCardWrapsPastTheLastAndKeepsTheModel) {
    open_garage();
    // Numbers outside 1 to 3 all land on car 1. This differs from the previous button, which goes
    // from car 1 to car 3: here 0 gives 1, not 3.
    const struct { int asked, shown; } cases[] = {{2, 2}, {3, 3}, {4, 1}, {0, 1}, {-2, 1}};
    for (const auto& c : cases) {
        garage->next_weapon_btn_click_no(c.asked);
        EXPECT_EQ(garage->current_weapon, c.shown) << c.asked;
        EXPECT_EQ(shown_card(), c.shown) << c.asked;
        EXPECT_EQ(shown_model(), 1) << c.asked;  // the car chosen on opening stays on the stand
    }
}

TEST_F(GarageTest, BuyingNeedsABalanceOfAtLeastThePrice) {
    const struct {
        int balance;
        bool bought;
        int left;
    } cases[] = {{500, true, 0}, {499, false, 499}, {800, true, 300}};
    for (const auto& c : cases) {
        // The order matters: start_over removes the coin balance, so the case's balance is saved
        // after it and before the garage loads.
        start_over();
        prefs.set_int(keys::total_coins, c.balance);
        open_garage();
        garage->next_weapon_btn_click();  // car 2, 500 coins
        // The price comes from the text on the card. With 500 coins 500 - 500 leaves 0 and the car
        // is bought; 499 is refused and stays 499; 800 leaves 300.
        garage->buy_weapon(price_text(2));
        frames(1);
        EXPECT_EQ(prefs.get_int(keys::total_coins), c.left) << c.balance;
        EXPECT_EQ(prefs.get_int(keys::weapons_unlocked(2)), c.bought ? 1 : 0) << c.balance;
        // Buying also chooses the car. After a refusal the key holds 1, which the garage itself
        // saved when it opened without a stored choice.
        EXPECT_EQ(prefs.get_int(keys::weapon_sel_1), c.bought ? 2 : 1) << c.balance;
        EXPECT_EQ(shown("not_enough_coins_panel"), !c.bought) << c.balance;
        EXPECT_EQ(shown_card(), 2) << c.balance;
        EXPECT_EQ(card(2)->find("unlocked_obj")->active_self(), c.bought) << c.balance;
        EXPECT_EQ(shown("play_button"), c.bought) << c.balance;
        EXPECT_EQ(shown_model(), c.bought ? 2 : -1) << c.balance;  // short: the stand empties
    }
}

TEST_F(GarageTest, APriceThatIsNotAWholeNumberBuysNothing) {
    // Far more than any car costs, so only the unreadable price can be what stops the purchase.
    // The null node in the second call has to be refused in the same way.
    prefs.set_int(keys::total_coins, 5000);
    open_garage();
    garage->next_weapon_btn_click();
    price_text(2)->get_script<Text>()->text = "lots";
    garage->buy_weapon(price_text(2));
    garage->buy_weapon(nullptr);
    EXPECT_EQ(prefs.get_int(keys::total_coins), 5000);
    EXPECT_EQ(prefs.get_int(keys::weapons_unlocked(2)), 0);
}

TEST_F(GarageTest, PriceTextsAreReadAsWholeNumbersOnly) {
    // Zero is a valid price, as for a free car, and must stay distinct from no price at all.
    // Spaces around the digits are accepted; a sign, a fraction or trailing letters are not, and
    // eleven nines do not fit an int.
    const struct {
        const char* text;
        std::optional<int> price;
    } cases[] = {{"2000", 2000},
                 {" 500 ", 500},
                 {"0", 0},
                 {"", std::nullopt},
                 {"12a", std::nullopt},
                 {"-5", std::nullopt},
                 {"1.5", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(price_from_text(c.text), c.price) << c.text;
}

TEST_F(GarageTest, AFreshInstallOwnsCarOneOnlyAndDrivesIt) {
    open_garage();
    EXPECT_EQ(prefs.get_int(keys::weapons_unlocked(1)), 1);
    // Car 2's card has not been shown yet, so this 0 stands for a missing key. That is why has()
    // is used for car 3 below, where a missing key and a saved 0 must be told apart.
    EXPECT_EQ(prefs.get_int(keys::weapons_unlocked(2)), 0);
    EXPECT_EQ(prefs.get_int(keys::weapon_sel_1), 1);
    EXPECT_EQ(shown_card(), 1);
    EXPECT_EQ(shown_model(), 1);
    EXPECT_TRUE(shown("play_button"));
    // A card writes its car's key the first time it shows.
    EXPECT_FALSE(prefs.has(keys::weapons_unlocked(3)));
    garage->next_weapon_btn_click();
    garage->next_weapon_btn_click();
    EXPECT_TRUE(prefs.has(keys::weapons_unlocked(3)));
    EXPECT_EQ(prefs.get_int(keys::weapons_unlocked(3)), 0);
    EXPECT_TRUE(card(3)->find("locked_obj")->active_self());
}

TEST_F(GarageTest, EquippingAnOwnedCarMakesItTheChosenOne) {
    prefs.set_int(keys::weapons_unlocked(2), 1);
    open_garage();
    garage->next_weapon_btn_click();
    EXPECT_TRUE(shown("equip_button"));
    EXPECT_FALSE(shown("play_button"));
    // The script sits on the card's own node. No frame is run after btn_equip, so the saved key
    // and both buttons must change within the call.
    auto* buttons = card(2)->get_script<equip_weapon_buttons>();
    buttons->btn_equip();
    EXPECT_EQ(prefs.get_int(keys::weapon_sel_1), 2);
    EXPECT_FALSE(shown("equip_button"));
    EXPECT_TRUE(shown("play_button"));
    // Opened again later, the garage starts on the chosen car.
    garage->back_pressed();
    // No start_over comes before this, so the same scene is opened again: the chosen car must be
    // read each time the panel opens, not only on loading.
    open_garage();
    EXPECT_EQ(shown_card(), 2);
    EXPECT_EQ(shown_model(), 2);
}

TEST_F(GarageTest, AnOddStoredCarNumberShowsACarThatExists) {
    const struct {
        int stored;
        // A stored 0 shows slot 0's card and model while the current car and the saved key become
        // 1. Numbers beyond the cars, 4 and -7, turn into 1 everywhere, and 3 is kept.
        int card, model, current;
    } cases[] = {{0, 0, 0, 1}, {3, 3, 3, 3}, {4, 1, 1, 1}, {-7, 1, 1, 1}};
    for (const auto& c : cases) {
        start_over();
        prefs.set_int(keys::weapon_sel_1, c.stored);
        open_garage();
        EXPECT_EQ(shown_card(), c.card) << c.stored;
        EXPECT_EQ(shown_model(), c.model) << c.stored;
        EXPECT_EQ(garage->current_weapon, c.current) << c.stored;
        EXPECT_EQ(prefs.get_int(keys::weapon_sel_1), c.current) << c.stored;
    }
}

TEST_F(GarageTest, TheOneTimeOfferShowsOnceAndOnlyAroundLevelThree) {
    run_state().level_no = 2;
    open_garage();
    EXPECT_FALSE(shown("oneTimeOffer"));
    EXPECT_EQ(prefs.get_int(keys::time_offer), 0);
    garage->back_pressed();

    // The level stays at 3 for both openings that follow, so only the saved time_offer key can
    // hold the offer back the second time.
    run_state().level_no = 3;
    open_garage();
    EXPECT_TRUE(shown("oneTimeOffer"));
    EXPECT_EQ(prefs.get_int(keys::time_offer), 1);
    // Closed by hand, so that the last check sees whether the garage shows it again and not a
    // panel left open.
    garage->oneTimeOffer->set_active(false);
    garage->back_pressed();
    open_garage();
    EXPECT_FALSE(shown("oneTimeOffer"));
}

TEST_F(GarageTest, TheStandHasItsOwnGravityWhileTheGarageIsOpen) {
    // Loading first means open_garage only switches panels, and the gravity set here is what the
    // garage finds and must bring back on next_pressed.
    load();
    set_physics_gravity({0.0f, -9.81f, 0.0f});
    open_garage();
    EXPECT_EQ(physics_gravity(), weapon_selection::kStandGravity);
    garage->next_pressed();
    EXPECT_EQ(physics_gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    EXPECT_TRUE(shown("level_list"));
    EXPECT_EQ(shown_model(), -1);
}

TEST_F(GarageTest, NextWritesTheCarOnShowAsTheChosenOne) {
    prefs.set_int(keys::weapons_unlocked(3), 1);
    prefs.set_int(keys::weapon_stat(3, keys::stat_damage), 4);
    open_garage();
    // One step back from car 1 wraps to car 3. It is owned but never equipped, so next_pressed
    // alone must save it as the choice and copy its saved damage level, 4, into the shared
    // game_data.
    garage->prev_weapon_btn_click();  // car 3
    garage->next_pressed();
    EXPECT_EQ(prefs.get_int(keys::weapon_sel_1), 3);
    EXPECT_EQ(game_data::get_Instance()->ist_damage, 4);
}

}  // namespace
}  // namespace vk
