// The fortune wheel and the slot machine on the spin panel, over an in-memory store and a clock the
// tests set: the paid turn at its price, the free turn's 8 hours and countdown, the spin's end
// angles, the payout into the saved balance, saved times that cannot be used, the slot's prize.
#include <gtest/gtest.h>

#include <limits>

#include <glm/geometric.hpp>
#include "economy/fortune_wheel_manager.h"
#include "economy/slot_machine.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "menus/main_menu_1.h"
#include "race/game_manager.h"
#include "race/volume_keeper.h"
#include "scenes/spin_panel.h"
#include "scenes/ui_build.h"
#include "state/saved_keys.h"
#include "tests/engine/services/fixed_clock.h"

namespace vk {
namespace {

using testing::FixedClock;

CalendarTime at(int hour, int minute, int second) {
    CalendarTime fields;
    fields.year = 2026;
    fields.month = 5;
    fields.day = 28;
    fields.hour = hour;
    fields.minute = minute;
    fields.second = second;
    return fields;
}

struct FortuneWheelTest : ::testing::Test {
    FortuneWheelTest() {
        Canvas::set_screen_size(Canvas::kDefaultResolution);
        engine.services().prefs = &prefs;
        engine.services().clock = &clock;
        engine.register_scene("main_menu", [this](Scene& scene) {
            SceneNode* canvas = scene.create_node("canvas");
            canvas->add_script<Canvas>();
            auto* menu = canvas->add_script<main_menu_1>();
            menu->main_menu_panel = ui_fill(canvas, "main_menu_panel");
            panel = build_spin_panel(canvas, *menu, make_audio_clip("wheel_spin", 4.1f));
        });
    }
    // The menu anew and the spin panel opened over it.
    void open() {
        engine.load_scene("main_menu");
        frames(2);
        panel->set_active(true);
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.run_frame();
    }
    void seconds(double length) { frames(static_cast<int>(length * 60.0 + 0.5)); }
    FortuneWheelManager& wheel() const { return *panel->get_script<FortuneWheelManager>(); }
    SlotMachine& slots() const { return *panel->get_script<SlotMachine>(); }
    bool shown(const char* name) const {
        const SceneNode* node = engine.find_by_name(name);
        return node && node->active_in_hierarchy();
    }
    std::string text_of(const char* name) const {
        const SceneNode* node = engine.find_by_name(name);
        return node ? node->get_script<Text>()->text : "(not shown)";
    }
    int coins() const { return prefs.get_int(keys::total_coins); }

    MemoryPrefStore prefs;
    FixedClock clock = FixedClock::at_local(at(10, 0, 0), 120);
    Engine engine{{.fixed_step = true}};
    SceneNode* panel = nullptr;
};

TEST_F(FortuneWheelTest, APaidTurnNeedsABalanceOfAtLeastItsCost) {
    struct Case {
        int balance;
        bool allowed;
    };
    for (const Case c : {Case{300, true}, Case{299, false}, Case{5000, true}}) {
        const std::string name = std::to_string(c.balance) + " coins";
        open();  // the last case's turn lands as its menu goes
        prefs.set_int(keys::total_coins, c.balance);
        frames(1);
        EXPECT_EQ(wheel().TurnButton->interactable, c.allowed) << name;
        EXPECT_EQ(wheel().TurnButton->node().get_script<Image>()->color.a, c.allowed ? 1.0f : 0.5f)
            << name;
        EXPECT_EQ(wheel().SlotButton->interactable, c.allowed) << name;
        wheel().TurnWheel();
        EXPECT_EQ(wheel()._isStarted, c.allowed) << name;
        EXPECT_EQ(coins(), c.allowed ? c.balance - 300 : c.balance) << name;
        frames(1);
        EXPECT_FALSE(wheel().TurnButton->interactable) << name;  // never while turning
    }
}

TEST_F(FortuneWheelTest, AFreeTurnAtTenOffersTheNextAtSixteenHundredAndCountsDown) {
    open();
    ASSERT_TRUE(shown("wheel_free_button"));  // never taken: free at once
    EXPECT_FALSE(shown("wheel_countdown"));
    wheel().TurnFreeWheel();
    EXPECT_TRUE(wheel()._isStarted);
    EXPECT_EQ(prefs.get_string(keys::last_spin_time), "05/28/2026 10:00:00");
    EXPECT_FALSE(shown("wheel_free_button"));
    seconds(5);
    wheel().CloseRewardPanel();

    // Reopened at 17:59:58: two seconds to go, and the countdown runs out while it is open.
    clock.set_now(*clock.from_local(at(17, 59, 58)));
    panel->set_active(false);
    panel->set_active(true);
    frames(1);
    EXPECT_EQ(text_of("wheel_timer"), "00:00:02");
    EXPECT_EQ(FortuneWheelManager::countdown_text(7 * 3600 + 59 * 60 + 58), "07:59:58");
    EXPECT_TRUE(shown("wheel_countdown"));
    EXPECT_FALSE(shown("wheel_free_button"));
    wheel().TurnFreeWheel();  // not yet
    EXPECT_FALSE(wheel()._isStarted);
    clock.set_now(*clock.from_local(at(18, 0, 0)));
    seconds(2.1);
    EXPECT_TRUE(shown("wheel_free_button"));
    EXPECT_FALSE(shown("wheel_countdown"));
}

TEST_F(FortuneWheelTest, TheSpinEndsOnTheDrawnSectorAndTheNextStartsThere) {
    struct Case {
        int sector;
        float final_angle;
        float next_start;
    };
    for (const Case c :
         {Case{11, -2160.0f, 0.0f}, Case{0, -1830.0f, -30.0f}, Case{5, -1980.0f, -180.0f}}) {
        prefs.set_int(keys::total_coins, 1000);
        open();
        wheel().turn_wheel_to(c.sector);
        EXPECT_EQ(wheel()._finalAngle, c.final_angle) << c.sector;
        seconds(2);  // half way in time is half way round: the ease is symmetric
        EXPECT_NEAR(wheel().wheel_angle(), c.final_angle / 2.0f, 1.0f) << c.sector;
        seconds(2.1);
        EXPECT_FALSE(wheel()._isStarted) << c.sector;
        EXPECT_EQ(wheel()._startAngle, c.next_start) << c.sector;
        EXPECT_TRUE(shown("coin_reward_panel")) << c.sector;
        EXPECT_EQ(text_of("reward_amount"),
                  "+" + std::to_string(wheel().ReturnCoinAmount(c.sector)))
            << c.sector;
    }
}

TEST_F(FortuneWheelTest, TheSectorTilesTurnWithTheWheel) {
    prefs.set_int(keys::total_coins, 1000);
    open();
    SceneNode* tile = engine.find_by_name("wheel_sector_11");
    const glm::vec2 before = tile->get_script<RectTransform>()->anchored_position;
    EXPECT_NEAR(before.x, 0.0f, 0.01f);  // the last sector starts under the pointer
    wheel().turn_wheel_to(0);
    seconds(1);
    EXPECT_GT(glm::length(tile->get_script<RectTransform>()->anchored_position - before), 10.0f);
    seconds(3.1);
    // Sector 0 ends under the pointer, straight above the centre.
    const glm::vec2 landed =
        engine.find_by_name("wheel_sector_0")->get_script<RectTransform>()->anchored_position;
    EXPECT_NEAR(landed.x, 0.0f, 0.5f);
    EXPECT_GT(landed.y, 0.0f);
}

TEST_F(FortuneWheelTest, ThePayoutLandsInTheSavedBalanceBesideAnyOtherPayment) {
    prefs.set_int(keys::total_coins, 1000);
    open();
    wheel().turn_wheel_to(9);
    const int amount = wheel().ReturnCoinAmount(9);
    seconds(4.2);
    EXPECT_EQ(coins(), 1000 - 300 + amount);
    wheel().CloseRewardPanel();

    // Coins paid elsewhere while the panel is open, during the count-up and during the spin.
    wheel().turn_wheel_to(3);
    prefs.set_int(keys::total_coins, coins() + 50);
    seconds(1);
    prefs.set_int(keys::total_coins, coins() + 25);
    seconds(3.2);
    seconds(1);
    const int expected = 1000 - 300 + amount - 300 + 50 + 25 + wheel().ReturnCoinAmount(3);
    EXPECT_EQ(coins(), expected);
    EXPECT_EQ(text_of("wheel_coins_value"), std::to_string(expected));
    prefs.set_int(keys::total_coins, expected + 7);  // a gift while idle shows too
    frames(1);
    EXPECT_EQ(text_of("wheel_coins_value"), std::to_string(expected + 7));
}

TEST_F(FortuneWheelTest, ASavedTimeThatCannotBeUsedGivesTheFreeTurnAndIsRewritten) {
    for (const char* saved : {"garbage", "", "13/45/2026 99:00:00", "05/28/2026 10:00",
                              "05/28/2031 09:00:00", "05/28/2026 10:00:01"}) {
        prefs.set_int(keys::first_spin, 1);
        prefs.set_string(keys::last_spin_time, saved);
        open();
        EXPECT_TRUE(shown("wheel_free_button")) << saved;
        EXPECT_FALSE(shown("wheel_countdown")) << saved;
        const auto rewritten = clock.parse_local(prefs.get_string(keys::last_spin_time));
        ASSERT_TRUE(rewritten.has_value()) << saved;
        EXPECT_LE(*rewritten, clock.now()) << saved;
        wheel().TurnFreeWheel();
        EXPECT_TRUE(wheel()._isStarted) << saved;
    }
    prefs.set_int(keys::last_spin_time, 12);  // a value of the wrong kind
    open();
    EXPECT_TRUE(shown("wheel_free_button"));
}

TEST_F(FortuneWheelTest, TheSlotMachinePaysThePrizeOnShowAtItsLastStep) {
    prefs.set_int(keys::total_coins, 1000);
    open();
    wheel().TurnSlots();
    ASSERT_TRUE(slots().isAnimating);
    EXPECT_EQ(coins(), 700);
    wheel().TurnSlots();  // pressed again while it runs: nothing
    slots().StartAnimation();
    EXPECT_EQ(coins(), 700);
    seconds(3);
    EXPECT_FALSE(slots().isAnimating);
    ASSERT_TRUE(shown("coin_reward_panel"));
    const int shown_prize = std::stoi(text_of("slot_1_amount"));
    EXPECT_EQ(shown_prize, wheel().ReturnCoinAmount(slots().randomIndex));
    EXPECT_EQ(coins(), 700 + shown_prize);  // paid once
    EXPECT_EQ(slots().imageSlots[0]->color, slots().availableImages[slots().randomIndex]);
}

// A count already at the int limit (an old or hand-edited file) stays there: every payout into
// a stored count stops at the limit instead of wrapping into a negative balance.
TEST_F(FortuneWheelTest, PayoutsIntoACountAtTheLimitStopThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* path;
        std::string_view key;
        void (*pay)(FortuneWheelManager&, main_menu_1&);
    };
    const Case cases[] = {
        {"wheel coins", keys::total_coins,
         [](FortuneWheelManager& w, main_menu_1&) { w.GiveCoinisReward(200); }},
        {"wheel medic kits", keys::medic_pack_count,
         [](FortuneWheelManager& w, main_menu_1&) { w.GiveMedkitReward(1); }},
        {"wheel air strikes", keys::air_strike_count,
         [](FortuneWheelManager& w, main_menu_1&) { w.GiveAirstrikeReward(1); }},
        {"notification gift", keys::total_coins,
         [](FortuneWheelManager&, main_menu_1& m) { m.notification_reward(); }},
    };
    for (const Case& c : cases) {
        prefs.set_int(c.key, kMax - 1);
        open();
        c.pay(wheel(), *engine.find_by_name("canvas")->get_script<main_menu_1>());
        EXPECT_EQ(prefs.get_int(c.key), kMax) << c.path;
        engine.set_time_scale(1.0f);
    }
}

TEST_F(FortuneWheelTest, ATurnUnderWayIsPaidWhenThePanelGoesAway) {
    prefs.set_int(keys::total_coins, 1000);
    open();
    wheel().turn_wheel_to(2);
    seconds(1);
    EXPECT_EQ(prefs.get_int(keys::wheel_prize_owed), wheel().ReturnCoinAmount(2));
    panel->set_active(false);
    EXPECT_EQ(coins(), 700 + wheel().ReturnCoinAmount(2));
    EXPECT_FALSE(prefs.has(keys::wheel_prize_owed));
    prefs.set_int(keys::total_coins, 1000);
    panel->set_active(true);
    wheel().TurnSlots();
    seconds(0.3);
    // The play's prize was decided, and saved with its cost, when it started.
    const int owed = prefs.get_int(keys::wheel_prize_owed);
    panel->set_active(false);
    EXPECT_EQ(coins(), 700 + owed);
    EXPECT_FALSE(prefs.has(keys::wheel_prize_owed));
    panel->set_active(true);
    EXPECT_TRUE(shown("spin_back"));  // never a panel without its way out
    EXPECT_TRUE(shown("slot_play_button"));
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The clicks play through a turn and fade out with the wheel, the keeper handing the volume to the
// wheel meanwhile and taking it back after; with the sound switched off they stay silent.
TEST_F(FortuneWheelTest, TheSpinClicksFadeWithTheWheelAndFollowTheSoundSetting) {
    for (const float saved : {0.8f, 0.0f}) {
        const std::string name = "sound volume " + std::to_string(saved);
        prefs.set_float(keys::sound_value, saved);
        prefs.set_int(keys::total_coins, 300);
        open();
        AudioSource& clicks = *wheel().SpinClip;
        auto& keeper = *clicks.node().get_script<music_sound_on_off>();
        wheel().TurnWheel();
        seconds(1);
        EXPECT_TRUE(clicks.is_playing()) << name;
        EXPECT_EQ(clicks.mute(), saved == 0.0f) << name;
        EXPECT_EQ(keeper.enabled(), saved == 0.0f) << name;
        if (saved > 0.0f) {
            EXPECT_LT(clicks.volume(), 1.0f) << name;  // fading
        }
        seconds(3.5);
        EXPECT_FALSE(clicks.is_playing()) << name;
        EXPECT_TRUE(keeper.enabled()) << name;
        EXPECT_FLOAT_EQ(clicks.volume(), saved) << name;
        wheel().CloseRewardPanel();
    }
}

}  // namespace
}  // namespace vk
