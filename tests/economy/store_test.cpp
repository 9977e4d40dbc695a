// The store: buying at the price boundary, the not-enough-coins panel going back to whatever
// opened it, and in the race the freeze, the close after the end and the items spent.
#include <limits>

#include "economy/store.h"
#include "economy/store_selection.h"
#include "engine/effects/particle_emitter.h"
#include "race/air_strike.h"
#include "race/car_status.h"
#include "race/game_manager.h"
#include "state/run_state.h"
#include "tests/economy/garage_fixture.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

using testing::GarageFixture;

// Checks what the store does to coins, item counts and panels by calling its button handlers
// directly and then reading the results back. Balances and counts are placed in the prefs store
// before the scene or race loads, and most checks read the same keys afterwards. The first group
// of tests opens the store from the menu, the second from a running race, where it also stops the
// clock. Both follow one path: open the store, buy or close, then see which panel is on show.
struct MenuStoreTest : GarageFixture {
    store_selection* shop() const { return store->get_script<store_selection>(); }
    SceneNode* pack(const char* name) const { return store->find(std::string("card/") + name); }
    // Calls load() every time, so a test that loops over cases gets it once per case. The store is
    // told its return panel by message, which is what back_pressed() later brings back, and the
    // menu is then hidden as the store takes its place.
    void open_store() {
        load();
        store->set_active(true);
        send_message(store, "set_prev_panel", menu);
        menu->set_active(false);
        frames(1);
    }
};

// Counts start at 2 so that an addition differs from an overwrite: a single pack gives 3 and a
// pack of five gives 7. The pairs 100 and 99 coins pin the boundary of medic_1 on both sides.
TEST_F(MenuStoreTest, AnItemCostsABalanceOfAtLeastItsPrice) {
    struct Case {
        const char* pack;
        // A member pointer, so one loop can drive both the medic and the air strike handler.
        void (store_selection::*buy)(SceneNode*);
        std::string_view count_key;
        int balance;
        // The balance after the press; equal to the starting balance when the purchase must be
        // refused.
        int left;
        int count;
    };
    const Case cases[] = {
        {"medic_1", &store_selection::buy_medic_pack, keys::medic_pack_count, 100, 0, 3},
        {"medic_1", &store_selection::buy_medic_pack, keys::medic_pack_count, 99, 99, 2},
        {"medic_5", &store_selection::buy_medic_pack, keys::medic_pack_count, 400, 0, 7},
        {"air_strike_1", &store_selection::buy_air_strike_pack, keys::air_strike_count, 150, 0, 3},
        {"air_strike_5", &store_selection::buy_air_strike_pack, keys::air_strike_count, 599, 599,
         2},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.pack) + " with " + std::to_string(c.balance);
        // Both keys are rewritten for each case, so a purchase in one case can't change the
        // starting point of the next.
        prefs.set_int(keys::total_coins, c.balance);
        prefs.set_int(c.count_key, 2);
        open_store();
        (shop()->*c.buy)(pack(c.pack));
        frames(1);
        // This works because each accepted case costs something: 100 to 0 counts as bought, 99 to
        // 99 as refused.
        const bool bought = c.left != c.balance;
        EXPECT_EQ(prefs.get_int(keys::total_coins), c.left) << name;
        EXPECT_EQ(prefs.get_int(c.count_key), c.count) << name;
        EXPECT_EQ(shown("store_panel"), bought) << name;
        // The two panels exclude each other: a refused purchase swaps the store for the notice, an
        // accepted one leaves the store open.
        EXPECT_EQ(shown("not_enough_coins_panel"), !bought) << name;
        if (bought) {  // the value displays follow at once
            const auto* balance = store->find("card/coins_value")->get_script<Text>();
            EXPECT_EQ(balance->text, std::to_string(c.left)) << name;
        }
    }
}

TEST_F(MenuStoreTest, ABuyIntoACountAtTheLimitStopsThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    prefs.set_int(keys::total_coins, 1000);
    prefs.set_int(keys::air_strike_count, kMax);
    open_store();
    shop()->buy_air_strike_pack(pack("air_strike_1"));
    EXPECT_EQ(prefs.get_int(keys::air_strike_count), kMax);
    EXPECT_EQ(prefs.get_int(keys::total_coins), 850);
}

TEST_F(MenuStoreTest, ThePriceShowsOnEachItemButton) {
    open_store();
    // The text is read from inside the pack's own node, the same node the buy handler is given,
    // and 400 is the amount the purchase test pays for medic_5.
    EXPECT_EQ(pack("medic_5")->find("price_text")->get_script<Text>()->text, "400");
    EXPECT_EQ(pack("air_strike_1")->find("price_text")->get_script<Text>()->text, "150");
}

TEST_F(MenuStoreTest, TheNoticeGoesBackToThePanelThatOpenedIt) {
    // The store first: short of coins, the notice replaces it and closing brings it back.
    prefs.set_int(keys::total_coins, 0);
    open_store();
    shop()->buy_medic_pack(pack("medic_1"));
    ASSERT_TRUE(shown("not_enough_coins_panel"));
    nec->get_script<nec_selection>()->ok_pressed();
    EXPECT_FALSE(shown("not_enough_coins_panel"));
    EXPECT_TRUE(shown("store_panel"));
    EXPECT_FALSE(run_state().is_Waiting);  // outside the race the revive countdown is left alone
    shop()->back_pressed();
    EXPECT_TRUE(shown("main_menu_panel"));

    // Then the garage, after the store set its own return: the garage and its car come back.
    open_garage();
    garage->next_weapon_btn_click();
    garage->buy_weapon(price_text(2));
    ASSERT_TRUE(shown("not_enough_coins_panel"));
    EXPECT_EQ(shown_model(), -1);
    nec->get_script<nec_selection>()->ok_pressed();
    EXPECT_FALSE(shown("not_enough_coins_panel"));
    EXPECT_FALSE(shown("store_panel"));
    EXPECT_TRUE(shown("character_Selection"));
    EXPECT_EQ(shown_model(), 2);
}

// In the race the store is reached through the GUI's own panel, so these helpers look it up after
// the race is loaded.
struct RaceStoreTest : RaceFixture {
    store_selection* shop() { return gui()->store_panel->get_script<store_selection>(); }
    SceneNode* pack(const char* name) {
        return gui()->store_panel->find(std::string("card/") + name);
    }
};

TEST_F(RaceStoreTest, TheStoreFreezesTheRaceWhileItIsShown) {
    load_race(1);
    start_race();
    // The count decides what the button does: above zero it spends an item, at zero it opens the
    // store.
    prefs.set_int(keys::air_strike_count, 0);
    gui()->air_strike_pressed();  // none left: the store opens
    frames(1);
    EXPECT_TRUE(shown("store_panel"));
    // A scale of 0 stops game time, yet the press below still works, since closing the store can't
    // depend on game time moving.
    EXPECT_EQ(engine.time_scale(), 0.0f);
    shop()->play_btn_pressed();
    EXPECT_FALSE(shown("store_panel"));
    EXPECT_EQ(engine.time_scale(), 1.0f);
}

TEST_F(RaceStoreTest, ClosingAfterTheEndLeavesTheFailPanelsParentsAlone) {
    // Each pass loads a race of its own, so the ended race of one pass can't affect another.
    for (const bool ended : {false, true}) {
        load_race(1);
        start_race();
        gui()->buy_button_pressed();  // as the fail panel's store button does
        frames(1);
        SceneNode* fail = gui()->level_fail_panel.get();
        // Hidden by hand, so if it is active after the store closes, closing the store is what
        // showed it.
        fail->set_active(false);
        // The race ends while the store is already open, so the decision has to be made on
        // closing, not on opening.
        if (ended) gui()->node().get_script<GameManager>()->call_game_end();
        shop()->play_btn_pressed();
        EXPECT_EQ(fail->active_self(), !ended) << (ended ? "after the end" : "before the end");
        EXPECT_FALSE(shown("store_panel"));
    }
}

TEST_F(RaceStoreTest, ABuyShortOfCoinsInTheRaceComesBackToTheStoreAndTheRevive) {
    prefs.set_int(keys::total_coins, 149);
    load_race(1);
    start_race();
    gui()->air_strike_pressed();
    frames(1);
    shop()->buy_air_strike_pack(pack("air_strike_1"));
    ASSERT_TRUE(shown("not_enough_coins_panel"));
    EXPECT_FALSE(shown("store_panel"));
    run_state().is_Waiting = false;
    engine.find_by_name("not_enough_coins_panel")->get_script<nec_selection>()->ok_pressed();
    EXPECT_TRUE(shown("store_panel"));
    EXPECT_TRUE(run_state().is_Waiting);  // in the race a stopped revive countdown runs again
    EXPECT_EQ(prefs.get_int(keys::total_coins), 149);
}

TEST_F(RaceStoreTest, TheItemButtonsSpendWhatWasBoughtAndOpenTheStoreWhenNoneAreLeft) {
    struct Case {
        const char* item;
        void (InGameGUI::*press)();
        std::string_view key;
    };
    const Case cases[] = {{"medic kit", &InGameGUI::medi_kit_pressed, keys::medic_pack_count},
                          {"air strike", &InGameGUI::air_strike_pressed, keys::air_strike_count}};
    for (const Case& c : cases) {
        // Two items allow two presses that spend, 2 to 1 and 1 to 0; the third press finds none
        // and opens the store.
        prefs.set_int(c.key, 2);
        load_race(1);
        start_race();
        for (const int left : {1, 0}) {
            (gui()->*c.press)();
            frames(1);
            EXPECT_EQ(prefs.get_int(c.key), left) << c.item;
            EXPECT_FALSE(shown("store_panel")) << c.item;
        }
        (gui()->*c.press)();
        frames(1);
        // The press at zero must not take the count down to -1.
        EXPECT_EQ(prefs.get_int(c.key), 0) << c.item;
        EXPECT_TRUE(shown("store_panel")) << c.item;
        // What the race shows follows the count.
        const auto* count = engine
                                .find_by_name(c.key == keys::medic_pack_count ? "medic_kit_button"
                                                                              : "air_strike_button")
                                ->find("count")
                                ->get_script<Text>();
        EXPECT_EQ(count->text, "0") << c.item;
    }
}

// A medic kit glows round the car and chimes; an air strike streaks down on the nearest computer
// car and wrecks it, or with none about lands on the road ahead, where the player sees it.
TEST_F(RaceStoreTest, TheItemsShowWhatTheyDo) {
    prefs.set_int(keys::medic_pack_count, 1);
    prefs.set_int(keys::air_strike_count, 2);
    load_race(1);
    start_race();
    SceneNode* car = engine.find_with_tag("car");
    ASSERT_NE(car, nullptr);
    auto* glow = car->find("effects/heal")->get_script<ParticleEmitter>();
    EXPECT_EQ(glow->queued(), 0);
    gui()->medi_kit_pressed();
    EXPECT_EQ(glow->queued(), glow->settings.burst_count);
    EXPECT_GT(glow->settings.burst_count, 20);

    // No computer car on this level: the strike comes down on the road ahead of the car.
    auto* strike = engine.find_with_tag(AirStrike::kTag)->get_script<AirStrike>();
    gui()->air_strike_pressed();
    frames(1);
    EXPECT_TRUE(strike->streak->emitting) << "the shell is on its way down";
    wait_game(AirStrike::kFallSeconds + 0.1);
    ASSERT_EQ(strike->strikes_landed(), 1);
    EXPECT_FALSE(strike->streak->emitting);
    const glm::vec3 ahead = car->position() + car->forward() * 10.0f;
    EXPECT_LT(glm::length(*strike->last_target() - ahead),
              glm::length(*strike->last_target() - car->position()))
        << "in front of the car, not behind it";
    SceneNode* blast = engine.find_by_name("air_strike_explosion");
    ASSERT_NE(blast, nullptr);
    EXPECT_GT(blast->find_child("fire")->get_script<ParticleEmitter>()->queued(), 0);
    EXPECT_NE(engine.find_with_tag("car"), nullptr) << "the player's car is untouched";

    // With a computer car in reach, it is the target and it is wrecked.
    SceneNode* made = engine.create_node("target_car");
    made->set_tag("AI_Car");
    const glm::vec3 parked = car->position() + glm::vec3(8, 0, 40);
    made->set_position(parked);
    made->add_script<CarStatus>()->Is_AiCar = true;
    const Ref<SceneNode> target = made;
    frames(1);
    gui()->air_strike_pressed();
    wait_game(AirStrike::kFallSeconds + 0.1);
    ASSERT_EQ(strike->strikes_landed(), 2);
    EXPECT_LT(glm::length(*strike->last_target() - parked), 0.5f);
    EXPECT_FALSE(target) << "the computer car is wrecked";
    EXPECT_EQ(prefs.get_int(keys::air_strike_count), 0);
}

// Items added after the race started (as a flow or a prize elsewhere does) are not lost when one is
// spent: the spend counts from the saved number, not from the copy the race took at its start.
TEST_F(RaceStoreTest, SpendingCountsFromTheSavedNumberOfTheMoment) {
    const std::pair<void (InGameGUI::*)(), std::string_view> items[] = {
        {&InGameGUI::medi_kit_pressed, keys::medic_pack_count},
        {&InGameGUI::air_strike_pressed, keys::air_strike_count}};
    for (const auto& [press, key] : items) {
        prefs.set_int(key, 1);
        load_race(1);
        start_race();
        prefs.set_int(key, 5);
        (gui()->*press)();
        EXPECT_EQ(prefs.get_int(key), 4) << key;
    }
}

TEST_F(RaceStoreTest, AKitBoughtInTheRaceStoreCanBeSpentAtOnce) {
    // Exactly the price of one medic_1, so the purchase empties the balance and takes the count
    // from 0 to 1.
    prefs.set_int(keys::total_coins, 100);
    prefs.set_int(keys::medic_pack_count, 0);
    load_race(1);
    start_race();
    gui()->medi_kit_pressed();
    frames(1);
    shop()->buy_medic_pack(pack("medic_1"));
    EXPECT_EQ(prefs.get_int(keys::total_coins), 0);
    EXPECT_EQ(prefs.get_int(keys::medic_pack_count), 1);
    // The store has to close first, so that the last check can tell whether the next press opened
    // it again.
    shop()->play_btn_pressed();
    // Spends the new kit, which shows that the button goes by the current count and not by the one
    // it had when the race loaded.
    gui()->medi_kit_pressed();
    EXPECT_EQ(prefs.get_int(keys::medic_pack_count), 0);
    EXPECT_FALSE(shown("store_panel"));
}

}  // namespace
}  // namespace vk
