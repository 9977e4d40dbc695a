/*
 * Builds the spin panel and the reward panel around one FortuneWheelManager. The helpers lay out
 * the widgets and, as they go, store pointers to them in that script; the buttons call its
 * handlers by name, the slot machine's play button included. SlotMachine is given just its images,
 * colours and timing. One coin table supplies both the amounts drawn on the tiles and the prize
 * data, so the two can't drift apart.
 */
#include "scenes/spin_panel.h"

#include <string>

#include "economy/fortune_wheel_manager.h"
#include "economy/slot_machine.h"
#include "economy/wheel_sector_ring.h"
#include "engine/audio/audio_source.h"
#include "menus/main_menu_1.h"
#include "race/volume_keeper.h"
#include "scenes/menu_panel_kit.h"

namespace vk {

namespace {

// The sectors' coins, sector 0 first. A paid turn is worth a little less than it costs on
// average, so the wheel is a treat rather than a mint.
constexpr int kSectorCoins[FortuneWheelManager::kSectorCount] = {10,  25,  50,  75,  100, 150,
                                                                 200, 250, 300, 400, 500, 1000};

// Alternate sector colours, the big prize in gold.
Color sector_colour(int k) {
    // The last sector is tested first, because by parity it would get an ordinary colour. Sector 0
    // is red, sector 1 blue, and so on in turn up to the gold one.
    if (k == FortuneWheelManager::kSectorCount - 1) return palette::gold;
    return k % 2 == 0 ? Color{0.80f, 0.22f, 0.30f, 1.0f} : Color{0.20f, 0.45f, 0.85f, 1.0f};
}

// Fills wheel.Circle and wheel.TotalGiftsecter along with the drawing. It appends to the sector
// list without clearing it, so it must run once per wheel.
SceneNode* build_wheel(SceneNode* card, FortuneWheelManager& wheel) {
    SceneNode* stand = ui_node(card, "wheel_stand", anchor::left, {30, -30}, {440, 440});
    Image* disc = ui_panel(stand, "wheel_disc", anchor::centre, {0, 0}, {450, 450},
                           {0.12f, 0.10f, 0.20f, 1.0f});
    disc->fill_method = FillMethod::Radial360;
    SceneNode* circle = ui_node(stand, "wheel_circle", anchor::centre, {0, 0}, {420, 420});
    auto* ring = circle->add_script<wheel_sector_ring>();
    ring->radius = 180.0f;
    for (int k = 0; k < FortuneWheelManager::kSectorCount; ++k) {
        const std::string name = "wheel_sector_" + std::to_string(k);
        // Each tile is made at the circle's centre. The positions around the rim are left to the
        // wheel_sector_ring on the parent, which has the radius.
        Image* tile = ui_panel(circle, name, anchor::centre, {0, 0}, {78, 44}, sector_colour(k));
        ui_text(&tile->node(), name + "_amount", anchor::centre, {0, 0}, {78, 44},
                std::to_string(kSectorCoins[k]), 24.0f);
        GiftValues sector;
        // Angles are in degrees and mark the end of each 30-degree step: sector 0 gets 30, sector
        // 1 gets 60 and the twelfth gets 360. The step is a fixed number, so a different sector
        // count needs a different step to fill the circle exactly.
        sector.GiftAngle = 30.0f * (k + 1);
        sector.GiftInt.Amount = kSectorCoins[k];
        wheel.TotalGiftsecter.push_back(sector);
    }
    ui_panel(stand, "wheel_hub", anchor::centre, {0, 0}, {70, 70}, palette::gold)->fill_method =
        FillMethod::Radial360;
    // The pointer over the top sector.
    ui_panel(stand, "wheel_pointer", anchor::top, {0, 40}, {22, 36}, palette::text);
    // The wheel gets the circle, not the stand. The tiles are the circle's children, while the
    // disc, hub and pointer are its siblings, so turning the circle carries the amounts round
    // under a pointer that stays still.
    wheel.Circle = circle;
    return stand;
}

// Adds the slot machine's widgets to the card. The images and colours go to `slots`, but the play
// button belongs to `wheel`, which starts the slots through TurnSlots.
void build_slots(SceneNode* card, FortuneWheelManager& wheel, SlotMachine& slots) {
    SceneNode* box = ui_node(card, "slot_machine", anchor::right, {-40, -120}, {560, 190});
    ui_text(box, "slot_title", anchor::top, {0, 0}, {560, 40}, "slot_machine"_key, 32.0f,
            TextAlign::MiddleCenter, palette::gold);
    for (int k = 0; k < 3; ++k) {
        const std::string name = "slot_" + std::to_string(k);
        // The offsets come out as -130, 0 and 130, which leaves a gap of 20 between slots 110
        // wide. The slots start with the first three sectors' colours and amounts.
        Image* slot =
            ui_panel(box, name, anchor::top, {(k - 1) * 130.0f, -50}, {110, 70}, sector_colour(k));
        ui_text(&slot->node(), name + "_amount", anchor::centre, {0, 0}, {110, 70},
                std::to_string(kSectorCoins[k]), 30.0f);
        slots.imageSlots.push_back(slot);
    }
    // The colours are added in sector order, so index k here means the same prize as
    // kSectorCoins[k] and the wheel's sector k.
    for (int k = 0; k < FortuneWheelManager::kSectorCount; ++k)
        slots.availableImages.push_back(sector_colour(k));
    // Quick enough to watch: about a dozen steps in a second and a half.
    slots.animationDuration = 0.2f;
    slots.TimerDelay = 0.12f;
    wheel.SlotButton = ui_button(box, "slot_play_button", anchor::bottom, {0, 0}, {400, 60},
                                 "slot_play"_key, palette::warn, &wheel, "TurnSlots");
}

// Makes the panel that shows a prize. The wheel keeps the amount's text so it can replace the
// "+0", and the OK button closes the panel through the wheel.
SceneNode* build_reward_panel(SceneNode* canvas, FortuneWheelManager& wheel) {
    SceneNode* panel = menu_panel(canvas, "coin_reward_panel", palette::dim);
    SceneNode* card = menu_card(panel, "you_won"_key, {620, 360});
    wheel.RewardAmountText = ui_text(card, "reward_amount", anchor::centre, {0, 30}, {560, 90},
                                     "+0", 72.0f, TextAlign::MiddleCenter, palette::gold);
    ui_text(card, "reward_coins", anchor::centre, {0, -45}, {560, 40}, "coins"_key, 30.0f);
    Button* ok = ui_button(card, "reward_ok", anchor::bottom, {0, 24}, {240, 76}, "ok"_key,
                           palette::good, &wheel, "CloseRewardPanel");
    // OK is passed as both the main and the back button, so either key ends in CloseRewardPanel.
    panel_keys(panel, ok, ok);
    return panel;
}

}  // namespace

// The two scripts are added before any widget, because the helpers need the wheel both as the
// buttons' target and as the place to store their pointers.
SceneNode* build_spin_panel(SceneNode* canvas, main_menu_1& menu, AudioClipPtr spin_sound) {
    SceneNode* panel = menu_panel(canvas, "spinPanel", palette::dim);
    auto* wheel = panel->add_script<FortuneWheelManager>();
    auto* slots = panel->add_script<SlotMachine>();
    // The pointer is copied at this moment, so menu.main_menu_panel has to be set before this
    // function is called.
    wheel->main_menu = menu.main_menu_panel;
    SceneNode* card = menu_card(panel, "fortune_wheel"_key, {1180, 640});
    build_wheel(card, *wheel);

    // Measured from the card's middle, this column runs from 230 down to -70, but its lowest
    // button ends at 0. The slot machine's box starts at -25, so the two boxes overlap without
    // their contents touching.
    SceneNode* side = ui_node(card, "wheel_controls", anchor::right, {-40, 80}, {560, 300});
    ui_text(side, "wheel_coins_label", anchor::top_left, {0, 0}, {200, 44}, "coins"_key, 30.0f,
            TextAlign::MiddleLeft, palette::gold);
    wheel->CurrentCoinsText = ui_text(side, "wheel_coins_value", anchor::top_left, {200, 0},
                                      {180, 44}, "0", 34.0f, TextAlign::MiddleLeft);
    wheel->CoinsDeltaText = ui_text(side, "wheel_coins_delta", anchor::top_right, {0, 0}, {160, 44},
                                    "", 34.0f, TextAlign::MiddleRight, palette::gold);
    wheel->CoinsDeltaText->node().set_active(false);
    Button* turn = ui_button(side, "wheel_turn_button", anchor::top, {0, -70}, {400, 70},
                             "spin_paid"_key, palette::good, wheel, "TurnWheel");
    wheel->TurnButton = turn;
    Button* free_turn = ui_button(side, "wheel_free_button", anchor::top, {0, -160}, {400, 70},
                                  "spin_free"_key, palette::gold, wheel, "TurnFreeWheel");
    wheel->FreeTurnButton = &free_turn->node();
    // Takes exactly the place of the free-turn button: same anchor, offset and size. The wheel
    // holds a node for each, FreeTurnButton and RewardAd, so it can show one where the other was.
    SceneNode* countdown = ui_node(side, "wheel_countdown", anchor::top, {0, -160}, {400, 70});
    ui_text(countdown, "wheel_countdown_label", anchor::top, {0, 0}, {400, 34},
            "next_free_spin"_key, 26.0f);
    wheel->TimerText = ui_text(countdown, "wheel_timer", anchor::bottom, {0, 0}, {400, 36},
                               "00:00:00", 32.0f, TextAlign::MiddleCenter, palette::gold);
    wheel->RewardAd = countdown;

    // Has to come before the OffWhileSoin list below, which dereferences wheel->SlotButton, and
    // that is set in here.
    build_slots(card, *wheel, *slots);
    Button* back = ui_button(card, "spin_back", anchor::bottom_right, {-40, 30}, {220, 70},
                             "back"_key, palette::quiet, wheel, "close_pressed");
    // The way out and the other game wait while the wheel turns.
    wheel->OffWhileSoin = {&back->node(), &wheel->SlotButton->node()};
    panel_keys(panel, turn, back);
    // The reward panel is a child of the canvas, not of the spin panel, so it has its own active
    // state. It is created after the spin panel and so follows it among the canvas's children.
    wheel->CoinRewardGift = build_reward_panel(canvas, *wheel);

    // The clicking has a keeper of its own: the saved sound volume and switch mute it, and the
    // wheel takes the keeper off while it fades the clicks out.
    SceneNode* sound = panel->create_child("spin_sound");
    // The source is created even when there is no clip, so SpinClip points at a source in either
    // case. `spin_sound` is moved from here and must not be used afterwards.
    wheel->SpinClip = sound->add_script<AudioSource>(std::move(spin_sound));
    sound->add_script<music_sound_on_off>();
    return panel;
}

}  // namespace vk
