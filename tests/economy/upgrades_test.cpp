// The garage's upgrade panel: the rows' prices and "UPGRADED", bars and read-outs, level marks,
// and buying a level with coins from an owned car's card.
#include <gtest/gtest.h>

#include "economy/weapons_upgrade.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "state/language_changer_manager.h"
#include "tests/economy/garage_fixture.h"

namespace vk::testing {
namespace {

// Checks upgrades at two scales: in the full garage, where a purchase runs from a row's handler to
// the coins, the saved level and the displays, and on bare nodes, where single scripts are set up
// by hand. The garage helpers find their row by name under car 1's upgrade card, so open_upgrades
// must come first. Saved levels start at 1, and a row offers the price of the level after the
// saved one. The tables call start_over before writing prefs, since it clears the coins and car
// 1's levels.
struct UpgradesTest : GarageFixture {
    // The card's name is fixed, so price, can_buy and buy are about car 1 whatever car
    // open_upgrades was given.
    SceneNode* row(const char* stat) const {
        return engine.find_by_name("upgrade_card_1")->find(std::string("upgrade_") + stat);
    }
    std::string price(const char* stat) const {
        return row(stat)->find("price_text")->get_script<Text>()->text;
    }
    bool can_buy(const char* stat) const {
        // Asks about the whole hierarchy, so it is also false while the upgrade panel is closed.
        return row(stat)->find("upgrade_button")->active_in_hierarchy();
    }
    void open_upgrades(int car) {
        open_garage();
        garage->upgrade_weapon(car);
        frames(1);
    }
    void buy(const char* stat) {
        // Calls the row's handler directly, which works even when the button is hidden. The frame
        // after it lets the displays catch up before they are checked.
        row(stat)->get_script<inventory>()->upgrade_pressed();
        frames(1);
    }
};

TEST_F(UpgradesTest, RowShowsTheNextLevelsPriceOrUpgradedAtTheTop) {
    // Speed tops out at level 3: prices 200 (level 2) and 400 (level 3).
    const struct {
        int level;
        const char* text;
        bool button;
    } cases[] = {{1, "200", true},
                 {2, "400", true},
                 {3, "UPGRADED", false},
                 {7, "UPGRADED", false},
                 {0, "200", true}};  // below the first level counts as the first
    for (const auto& c : cases) {
        start_over();
        prefs.set_int(keys::weapon_stat(1, keys::stat_speed), c.level);
        open_upgrades(1);
        // The table's "UPGRADED" only labels those rows; the expected text comes from the
        // localized string, so the test does not depend on the language.
        const std::string shown_text = c.button ? c.text : localized_text("upgraded");
        EXPECT_EQ(price("speed"), shown_text) << c.level;
        EXPECT_EQ(can_buy("speed"), c.button) << c.level;
        // No brakes level is saved by the case, so that row stands at its first level and asks 150
        // whatever the speed level is.
        EXPECT_EQ(price("brakes"), "150") << "the other row keeps its own level";
    }
}

TEST_F(UpgradesTest, ALevelIsBoughtWithExactlyItsPriceAndNotWithOneCoinLess) {
    const struct {
        int balance;
        bool bought;
        int left;
    } cases[] = {{200, true, 0}, {199, false, 199}, {1000, true, 800}};
    for (const auto& c : cases) {
        start_over();
        prefs.set_int(keys::total_coins, c.balance);
        open_upgrades(1);
        buy("speed");
        EXPECT_EQ(prefs.get_int(keys::total_coins), c.left) << c.balance;
        // start_over removed this key, so reading 1 after a refusal also shows that the garage
        // saved the starting level.
        EXPECT_EQ(prefs.get_int(keys::weapon_stat(1, keys::stat_speed)), c.bought ? 2 : 1)
            << c.balance;
        EXPECT_EQ(shown("not_enough_coins_panel"), !c.bought) << c.balance;
        EXPECT_EQ(price("speed"), c.bought ? "400" : "200") << c.balance;
        // Whether the node is shown is tested first, so a missing balance display fails the check
        // instead of being dereferenced.
        EXPECT_EQ(shown("garage_coins_value") &&
                      engine.find_by_name("garage_coins_value")->get_script<Text>()->text ==
                          std::to_string(c.left),
                  true)
            << "the balance on show follows";
        const auto* bar = row("speed")->find("bar_back/bar")->get_script<Image>();
        // Each level fills a fifth of the bar and the read-out gives the same share in tenths:
        // level 2 is 0.4 and "4 /10", and a refused buy stays at 0.2 and "2 /10".
        EXPECT_FLOAT_EQ(bar->fill_amount(), c.bought ? 0.4f : 0.2f) << c.balance;
        EXPECT_EQ(row("speed")->find("read_out")->get_script<Text>()->text,
                  c.bought ? "4 /10" : "2 /10")
            << c.balance;
    }
    // Up to the top, then nothing more can be bought.
    start_over();
    // Exactly the sum of both prices: 600 - 200 - 400 leaves 0 at level 3. The second buy must
    // charge the new price, or coins would be left over.
    prefs.set_int(keys::total_coins, 600);
    open_upgrades(1);
    buy("speed");
    buy("speed");
    EXPECT_EQ(prefs.get_int(keys::total_coins), 0);
    EXPECT_EQ(prefs.get_int(keys::weapon_stat(1, keys::stat_speed)), 3);
    EXPECT_EQ(price("speed"), localized_text("upgraded"));
    EXPECT_FALSE(can_buy("speed"));
}

TEST_F(UpgradesTest, TheUpgradeButtonShowsOnlyOnOwnedCarsThatHaveUpgrades) {
    open_garage();
    EXPECT_NE(card(1)->find("unlocked_obj/open_upgrades_button"), nullptr);
    // Checks that the button does not exist, not merely that it is hidden: a car without upgrade
    // prices gets none on its card.
    EXPECT_EQ(card(2)->find("unlocked_obj/open_upgrades_button"), nullptr) << "car 2 has no rows";
    open_upgrades(1);
    EXPECT_TRUE(shown("weapons_upgrade_panel"));
    EXPECT_TRUE(shown("upgrade_card_1"));
    EXPECT_FALSE(shown("upgrade_card_2"));
    engine.find_by_name("weapons_upgrade_panel")->get_script<weapons_upgrade>()->back_pressed();
    frames(1);
    EXPECT_FALSE(shown("weapons_upgrade_panel"));
    EXPECT_TRUE(shown("character_Selection"));
}

// The bar, the read-out and the marks on their own, as a scene could set them up.
struct UpgradePiecesTest : ::testing::Test {
    // There is no scene here: the tests create nodes straight in the engine, and the scripts reach
    // the saved levels through this store.
    UpgradePiecesTest() { engine.services().prefs = &prefs; }
    MemoryPrefStore prefs;
    Engine engine{{.fixed_step = true}};
};

TEST_F(UpgradePiecesTest, BarsFillAFifthALevelAndReadOutsShowTenthsOrSpeed) {
    for (const auto& [level, fill] : {std::pair{1, 0.2f}, {5, 1.0f}}) {
        // The key is spelled out to pin its format, which bar_fill has to form from weapon number
        // 4 and the name "zoom".
        prefs.set_int("weapon_4_zoom", level);
        SceneNode* node = engine.create_node("bar");
        // Kept inactive until the fields are set, so the script does not start with an empty name
        // and no image.
        node->set_active(false);
        auto* image = node->add_script<Image>();
        auto* bar = node->add_script<bar_fill>();
        bar->inventory_name = "zoom";
        bar->weapon_number = 4;
        bar->bar_image = image;
        node->set_active(true);
        engine.run_frame();
        EXPECT_FLOAT_EQ(image->fill_amount(), fill) << level;
        engine.destroy(node);
    }
    const struct {
        bool speed;
        // Both read-outs come from the same fill of 0.75, taken from the image and not from a
        // saved level. As tenths that is 7.5, which is cut to 7 and not rounded up to 8.
        const char* text;
    } read_outs[] = {{true, "420 KM/H"}, {false, "7 /10"}};
    for (const auto& c : read_outs) {
        SceneNode* node = engine.create_node("read_out");
        auto* image = node->add_script<Image>();
        image->set_fill_amount(0.75f);
        auto* text = node->add_script<Text>();
        auto* read_out = node->add_script<inventory_handler>();
        read_out->fill_bar = image;
        read_out->percentage_txt = text;
        read_out->is_speed = c.speed;
        engine.run_frame();
        EXPECT_EQ(text->text, c.text);
    }
}

TEST_F(UpgradePiecesTest, MarksShowUpToTheLevelAndThePriceUntilTheTop) {
    const struct {
        int level;
        int marks;
        const char* price;
    } cases[] = {{1, 1, "300"}, {2, 2, "500"}, {3, 3, ""}};
    for (const auto& c : cases) {
        prefs.set_int(keys::weapon_stat(2, keys::stat_clipsize), c.level);
        SceneNode* node = engine.create_node("marks");
        node->set_active(false);
        auto* marks = node->add_script<clip_size_controller>();
        marks->weapon_number = 2;
        // Indexed by the level being bought, unlike the garage content, whose list begins with the
        // price of level 2. At level 1 entry 2 gives 300, at level 2 entry 3 gives 500, and at
        // level 3 there is nothing left, so the text is empty and the button is off.
        marks->upgrade_prices = {0, 0, 300, 500};
        for (int k = 0; k <= 3; ++k)
            marks->blips.emplace_back(node->create_child("mark_" + std::to_string(k)));
        marks->upgrade_btn = node->create_child("button");
        marks->upgrade_price_text = node->add_script<Text>();
        // No frame is run before the checks, so the marks, the price and the button must be set as
        // the node becomes active.
        node->set_active(true);
        int shown = 0;
        // Counting starts at 1 because marks are numbered by level; mark 0 only fills the unused
        // slot.
        for (int k = 1; k <= 3; ++k)
            shown += marks->blips[k]->active_self() ? 1 : 0;
        EXPECT_EQ(shown, c.marks) << c.level;
        EXPECT_EQ(marks->upgrade_price_text->text, c.price) << c.level;
        EXPECT_EQ(marks->upgrade_btn->active_self(), c.level < 3) << c.level;
        engine.destroy(node);
        engine.run_frame();
    }
}

}  // namespace
}  // namespace vk::testing
