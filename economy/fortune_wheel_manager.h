// The fortune wheel on the main menu's spin panel: twelve sectors of coins, a paid turn, a free
// turn every 8 hours with a countdown between, a 4-second spin that pays the drawn sector and opens
// the reward panel. The slot machine on the same node pays through it too.
//
// The wheel never keeps a balance of its own over the saved one: a turn takes its cost from the
// saved balance at the press and a payout adds to it, each read fresh from the store, so a payment
// made elsewhere while the panel is open is neither lost nor paid twice. CurrentCoinsAmount is only
// what the wheel's coin display counts towards, re-read from the store whenever no count-up runs.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/script.h"
#include "engine/services/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace vk {

struct GiftsItems {
    enum class GIFTTYPE { Med = 0, Air = 1, Coin = 2 };
    GIFTTYPE _GIFTTYPE = GIFTTYPE::Coin;
    int Amount = 0;
};

// One sector of the wheel.
struct GiftValues {
    float GiftAngle = 0.0f;
    GiftsItems GiftInt;
};

class FortuneWheelManager : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr int kSectorCount = 12;
    static constexpr float kSpinSeconds = 4.0f;
    static constexpr std::chrono::hours kFreeTurnEvery{8};

    Ref<SceneNode> RewardAd;                   // the countdown to the next free turn
    std::vector<Ref<SceneNode>> OffWhileSoin;  // hidden while the wheel turns
    std::vector<GiftValues> TotalGiftsecter;   // at most twelve
    Ref<SceneNode> CoinRewardGift;
    Ref<Text> RewardAmountText;  // the amount on the reward panel
    Ref<AudioSource> SpinClip;
    void start_spin_sound();  // the clicks, at full volume while the sound is on
    void stop_spin_sound();
    bool _isStarted = false;
    std::vector<float> _sectorsAngles;
    float _finalAngle = 0.0f, _startAngle = 0.0f;
    float _currentLerpRotationTime = 0.0f;
    TimePoint lastSpinTime{};
    Ref<Text> TimerText;
    Ref<SceneNode> FreeTurnButton;
    Ref<Button> TurnButton;
    Ref<Button> SlotButton;  // the slot machine's start; shares the paid turn's rules
    Ref<SceneNode> Circle;   // the wheel, turned about its z axis
    Ref<Text> CoinsDeltaText, CurrentCoinsText;
    int TurnCost = 300;
    int CurrentCoinsAmount = 1000;
    int PreviousCoinsAmount = 0;
    float randomFinalAngle = 0.0f;
    int drawnSector = 0;
    double remainingTime = 0.0;  // seconds to the next free turn
    bool timerStart = false;
    Ref<SceneNode> RewardPanel;
    Ref<SceneNode> main_menu;  // shown again when the panel closes

    void on_create() override;
    void on_activate() override;
    void on_deactivate() override;
    void every_frame() override;

    void CheckSpinAvailability();
    void TurnWheel();
    void turn_wheel_to(int sector);  // the paid turn, landing on this sector
    void TurnFreeWheel();
    void TurnAdFreeWheel();
    void TurnSlots();  // a paid play of the slot machine
    void SaveLastSpinTime();
    void SetReward(int TotalPack);
    void GiveThisReward(int index) { SetReward(index); }
    void GiveAwardByAngle() { SetReward(drawnSector); }
    int ReturnCoinAmount(int i) const;
    void GiveCoinisReward(int TotalPack);
    void GiveMedkitReward(int Amount);
    void GiveAirstrikeReward(int TotalPack);
    void Setvalues();
    void RewardCoins(int awardCoins);
    void CloseRewardPanel();
    void ClickSound();
    void close_pressed();

    // The wheel's rotation now, degrees about z.
    float wheel_angle() const;
    // A spin or a slot play is under way, or its reward is on show.
    bool busy() const;
    // The countdown's text: hours, minutes and seconds, two digits each.
    static std::string countdown_text(double seconds);

private:
    Clock& clock() const;
    // Takes the cost and saves the turn's prize as owed, in one commit; false when it cannot.
    bool pay_for_turn(int prize);
    // Pays a turn's prize and clears what it owed, in one commit.
    void pay_turn_prize(int amount);
    int draw_sector();
    void start_spin(int sector);
    void hide_while_turning();
    void open_reward_panel(int amount);
    TimedRoutine count_up();
    void flash_delta(const std::string& text);
    TimedRoutine hide_delta_later();
    RoutineHandle hide_delta_{};
    TimedRoutine open_reward_next_frame();
    void refresh_coins_from_store();
    void update_turn_buttons();
    bool counting_ = false;
    bool slots_running_ = false;
    int reward_amount_ = 0;
    friend class SlotMachine;
};

}  // namespace vk
