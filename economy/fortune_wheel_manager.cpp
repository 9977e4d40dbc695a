/*
 * Runs a prize wheel on coin turns, timed free turns and ad turns. Each start draws the sector
 * first and saves its prize as owed, so the spin that follows in every_frame is only a show of a
 * result already fixed. When the spin ends, SetReward adds the prize to the saved coins, clears
 * the debt and opens the reward panel; if the node is deactivated mid-spin, on_deactivate pays
 * instead. busy() keeps a second turn out from the start of a spin or slot play, and again while
 * the reward panel is open. The slot machine goes through the same payment, sound and reward
 * methods and reports its progress in slots_running_.
 */
#include "economy/fortune_wheel_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "economy/slot_machine.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/services/pref_store.h"
#include "engine/services/system_clock.h"
#include "race/race_events.h"
#include "race/volume_keeper.h"
#include "state/run_state.h"
#include "state/saturating_add.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

void show(const Ref<SceneNode>& node, bool shown) {
    if (node) node->set_active(shown);
}

// A label that is not wired up is skipped, as in show(), so a panel may leave out any of its
// texts.
void write(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// Entry k is the angle of sector k: 30 degrees a sector, the last one a whole turn.
std::vector<float> sector_angle_table() {
    std::vector<float> angles(FortuneWheelManager::kSectorCount);
    for (int k = 0; k < FortuneWheelManager::kSectorCount; ++k)
        angles[k] = 30.0f * static_cast<float>(k + 1);
    return angles;
}

// Eases progress p from 0 to 1 with no speed at either end, so the wheel neither jerks off nor
// stops dead. At p = 0.5 it gives 0.125 * (0.5 * -12 + 10) = 0.5. Outside 0 to 1 it overshoots,
// which is why callers clamp the result.
float smootherstep(float p) {
    return p * p * p * (p * (6.0f * p - 15.0f) + 10.0f);
}

}  // namespace

const HandlerTable& FortuneWheelManager::handler_table() {
    using M = FortuneWheelManager;
    // Built on the first call and shared by all instances.
    static const HandlerTable table(
        "FortuneWheelManager",
        {handler<&M::CheckSpinAvailability>("CheckSpinAvailability"),
         handler<&M::TurnWheel>("TurnWheel"), handler<&M::TurnFreeWheel>("TurnFreeWheel"),
         handler<&M::TurnAdFreeWheel>("TurnAdFreeWheel"), handler<&M::TurnSlots>("TurnSlots"),
         handler<&M::SaveLastSpinTime>("SaveLastSpinTime"), handler<&M::SetReward>("SetReward"),
         handler<&M::GiveThisReward>("GiveThisReward"),
         handler<&M::GiveAwardByAngle>("GiveAwardByAngle"),
         handler<&M::GiveCoinisReward>("GiveCoinisReward"),
         handler<&M::GiveMedkitReward>("GiveMedkitReward"),
         handler<&M::GiveAirstrikeReward>("GiveAirstrikeReward"),
         handler<&M::Setvalues>("Setvalues"), handler<&M::RewardCoins>("RewardCoins"),
         handler<&M::CloseRewardPanel>("CloseRewardPanel"), handler<&M::ClickSound>("ClickSound"),
         handler<&M::close_pressed>("close_pressed")});
    return table;
}

// Falls back to the system clock when the engine's services carry none. The fallback is static so
// that the returned reference stays valid after the call.
Clock& FortuneWheelManager::clock() const {
    static SystemClock system_clock;
    Clock* clock = engine().services().clock;
    return clock ? *clock : system_clock;
}

// Shows the component's own starting amount; the saved balance replaces it in on_activate.
void FortuneWheelManager::on_create() {
    PreviousCoinsAmount = CurrentCoinsAmount;
    write(CurrentCoinsText, std::to_string(CurrentCoinsAmount));
}

void FortuneWheelManager::on_activate() {
    _sectorsAngles.assign(TotalGiftsecter.size(), 0.0f);
    PrefStore& prefs = engine().prefs();
    if (!prefs.has(keys::first_spin)) {
        show(FreeTurnButton, true);
        show(RewardAd, false);
        prefs.set_int(keys::first_spin, 1);
    }
    // A time that does not read back, or one still to come (a clock set back), would lock the
    // free turn: it counts as long ago and is written again in good form.
    const TimePoint now = clock().now();
    // Exactly one full wait back, so with no usable saved time CheckSpinAvailability finds the
    // free turn due.
    const TimePoint long_ago = now - kFreeTurnEvery;
    lastSpinTime = long_ago;
    if (prefs.has(keys::last_spin_time)) {
        const std::string saved = prefs.get_string(keys::last_spin_time);
        const std::optional<TimePoint> parsed = clock().parse_local(saved);
        if (parsed && *parsed <= now) {
            lastSpinTime = *parsed;
        } else {
            Log::warning("fortune wheel: the last free turn's time '" + saved +
                         "' is unusable; the free turn is offered");
            SaveLastSpinTime();
        }
    }
    CheckSpinAvailability();
    refresh_coins_from_store();
    // A turn cut short by the panel going away left the way out hidden.
    if (!busy())
        for (const Ref<SceneNode>& node : OffWhileSoin)
            show(node, true);
    update_turn_buttons();
}

// Sets both ends of the count to the saved balance, so the display jumps there with nothing left
// to count.
void FortuneWheelManager::refresh_coins_from_store() {
    CurrentCoinsAmount = engine().prefs().get_int(keys::total_coins);
    PreviousCoinsAmount = CurrentCoinsAmount;
    write(CurrentCoinsText, std::to_string(CurrentCoinsAmount));
}

std::string FortuneWheelManager::countdown_text(double seconds) {
    // Rounded up, so the last second reads 00:00:01 and 00:00:00 only when the turn is free.
    const long long whole = std::max(0LL, static_cast<long long>(std::ceil(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600 % 100, whole / 60 % 60,
                  whole % 60);
    return text;
}

void FortuneWheelManager::CheckSpinAvailability() {
    const auto elapsed = clock().now() - lastSpinTime;
    if (elapsed >= kFreeTurnEvery) {
        timerStart = false;
        show(FreeTurnButton, true);
        show(RewardAd, false);
        return;
    }
    show(RewardAd, true);
    timerStart = true;
    show(FreeTurnButton, false);
    remainingTime = std::chrono::duration<double>(kFreeTurnEvery - elapsed).count();
    write(TimerText, countdown_text(remainingTime));
}

// RewardPanel is set only when the reward opens and cleared by CloseRewardPanel, so a turn stays
// busy until the player has closed its reward.
bool FortuneWheelManager::busy() const {
    return _isStarted || slots_running_ || (RewardPanel && RewardPanel->active_self());
}

void FortuneWheelManager::hide_while_turning() {
    for (const Ref<SceneNode>& node : OffWhileSoin)
        show(node, false);
}

// Takes the turn's cost from the saved balance now, with the prize it will pay: a crash before it
// stops cannot keep the one without the other. The display counts down to the new balance.
bool FortuneWheelManager::pay_for_turn(int prize) {
    PrefStore& prefs = engine().prefs();
    const int balance = prefs.get_int(keys::total_coins);
    // Judged on the saved balance, not the displayed one, which may lag behind. A balance of
    // exactly TurnCost is enough and leaves 0. On false nothing has been changed.
    if (busy() || balance < TurnCost) return false;
    {
        PrefChange turn(prefs);
        prefs.set_int(keys::total_coins, balance - TurnCost);
        prefs.set_int(keys::wheel_prize_owed, prize);
    }
    // Both ends are set before count_up starts, because it copies them into locals of its own.
    PreviousCoinsAmount = balance;
    CurrentCoinsAmount = balance - TurnCost;
    flash_delta("-" + std::to_string(TurnCost));
    start_routine(count_up());
    engine().bus().post(ValuesChanged{});
    return true;
}

// Draws only among sectors that have a prize entry, at most twelve. The lower clamp keeps the
// range valid for an empty list, where ReturnCoinAmount gives 0.
int FortuneWheelManager::draw_sector() {
    const int sectors =
        std::clamp(static_cast<int>(TotalGiftsecter.size()), 1, static_cast<int>(kSectorCount));
    return engine().random().range(0, sectors);
}

// Expects the turn to be paid for, or granted, and its prize saved as owed already. From here on
// _isStarted lets every_frame move the wheel.
void FortuneWheelManager::start_spin(int sector) {
    _currentLerpRotationTime = 0.0f;
    hide_while_turning();
    _sectorsAngles = sector_angle_table();
    drawnSector = std::clamp(sector, 0, kSectorCount - 1);
    randomFinalAngle = _sectorsAngles[drawnSector];
    // Five whole turns plus the sector's angle, in the negative direction: sector 2 stands at 90
    // degrees, so the wheel ends at -1890. The end is absolute and does not depend on where the
    // last spin stopped.
    _finalAngle = -(randomFinalAngle + 1800.0f);
    start_spin_sound();
    _isStarted = true;
}

// While the clicks fade out the wheel sets their volume itself, so their keeper steps aside; with
// the sound volume at 0 the keeper stays on and keeps them muted.
void FortuneWheelManager::start_spin_sound() {
    if (!SpinClip) return;
    SceneNode& sound = SpinClip->node();
    sound.set_active(true);
    auto* keeper = sound.get_script<music_sound_on_off>();
    if (run_state().sound_volume > 0.0f) {
        if (keeper) keeper->set_enabled(false);
        SpinClip->set_mute(false);
        SpinClip->set_volume(1.0f);
    }
    SpinClip->play();
}

// Gives the volume back to the keeper; update_value is called at once because the fade has left
// the source near silence.
void FortuneWheelManager::stop_spin_sound() {
    if (!SpinClip) return;
    SpinClip->stop();
    if (auto* keeper = SpinClip->node().get_script<music_sound_on_off>()) {
        keeper->set_enabled(true);
        keeper->update_value();
    }
}

// The draw comes before the payment because pay_for_turn saves the prize together with the cost.
void FortuneWheelManager::TurnWheel() {
    turn_wheel_to(draw_sector());
}

void FortuneWheelManager::turn_wheel_to(int sector) {
    if (CurrentCoinsAmount < TurnCost || busy()) return;
    // Clamped just as start_spin clamps it, so the prize saved and the sector landed on agree:
    // sector 20 counts as 11 in both.
    if (!pay_for_turn(ReturnCoinAmount(std::clamp(sector, 0, kSectorCount - 1)))) return;
    start_spin(sector);
}

void FortuneWheelManager::TurnFreeWheel() {
    // The wait is checked against the clock again here, so a press on a button that is still
    // showing cannot bring the free turn forward.
    if (busy() || clock().now() - lastSpinTime < kFreeTurnEvery) return;
    show(FreeTurnButton, false);
    // Must be set before SaveLastSpinTime, which writes this field, and before
    // CheckSpinAvailability, which restarts the countdown from it.
    lastSpinTime = clock().now();
    const int sector = draw_sector();
    {
        PrefChange turn(engine().prefs());  // the free turn used, and what it will pay
        SaveLastSpinTime();
        engine().prefs().set_int(keys::wheel_prize_owed, ReturnCoinAmount(sector));
    }
    CheckSpinAvailability();
    start_spin(sector);
}

// Takes no coins and leaves lastSpinTime alone, so the wait for the free turn runs on. RewardAd
// comes back through CheckSpinAvailability when the reward panel closes, if the wait is not over
// by then.
void FortuneWheelManager::TurnAdFreeWheel() {
    if (busy()) return;
    show(RewardAd, false);
    const int sector = draw_sector();
    engine().prefs().set_int(keys::wheel_prize_owed, ReturnCoinAmount(sector));
    start_spin(sector);
}

// Writes the time as local-time text, the form that on_activate reads back with parse_local.
void FortuneWheelManager::SaveLastSpinTime() {
    PrefStore& prefs = engine().prefs();
    prefs.set_string(keys::last_spin_time, clock().format_local(lastSpinTime));
    prefs.flush();
}

// An index without an entry is worth 0 coins, so a wheel with fewer than twelve prizes can still
// land on any sector.
int FortuneWheelManager::ReturnCoinAmount(int i) const {
    if (i < 0 || i >= static_cast<int>(TotalGiftsecter.size())) return 0;
    return TotalGiftsecter[i].GiftInt.Amount;
}

// Takes a sector index, not an amount. The store is paid before the panel opens because
// RewardCoins reads the new total from it.
void FortuneWheelManager::SetReward(int TotalPack) {
    const int amount = ReturnCoinAmount(TotalPack);
    pay_turn_prize(amount);
    open_reward_panel(amount);
}

// Adding the coins and clearing the debt belong to one change: apart, an interruption between them
// could leave a prize both paid and still owed. Both on_deactivate methods call this directly,
// without the reward panel.
void FortuneWheelManager::pay_turn_prize(int amount) {
    PrefStore& prefs = engine().prefs();
    PrefChange payout(prefs);
    GiveCoinisReward(amount);
    prefs.remove(keys::wheel_prize_owed);
}

void FortuneWheelManager::open_reward_panel(int amount) {
    reward_amount_ = amount;
    write(RewardAmountText, "+" + std::to_string(amount));
    RewardCoins(amount);
    start_routine(open_reward_next_frame());
}

TimedRoutine FortuneWheelManager::open_reward_next_frame() {
    co_await next_frame();
    // busy() looks at this pointer, so it is set together with showing the panel.
    RewardPanel = CoinRewardGift;
    show(RewardPanel, true);
}

// Here TotalPack is a number of coins, unlike in SetReward, where it is a sector index.
void FortuneWheelManager::GiveCoinisReward(int TotalPack) {
    PrefStore& prefs = engine().prefs();
    prefs.set_int(keys::total_coins, add_saturated(prefs.get_int(keys::total_coins), TotalPack));
    Setvalues();
}

void FortuneWheelManager::GiveMedkitReward(int Amount) {
    PrefStore& prefs = engine().prefs();
    prefs.set_int(keys::medic_pack_count,
                  add_saturated(prefs.get_int(keys::medic_pack_count), Amount));
    Setvalues();
}

void FortuneWheelManager::GiveAirstrikeReward(int TotalPack) {
    PrefStore& prefs = engine().prefs();
    prefs.set_int(keys::air_strike_count,
                  add_saturated(prefs.get_int(keys::air_strike_count), TotalPack));
    Setvalues();
}

void FortuneWheelManager::Setvalues() {
    engine().bus().post(ValuesChanged{});
}

// Moves only the display; the coins must be in the store by now. CurrentCoinsAmount still holds
// the balance from before the payout, so a 500 prize on 700 counts from 700 to 1200.
void FortuneWheelManager::RewardCoins(int awardCoins) {
    PreviousCoinsAmount = CurrentCoinsAmount;
    CurrentCoinsAmount = engine().prefs().get_int(keys::total_coins);
    flash_delta("+" + std::to_string(awardCoins));
    start_routine(count_up());
}

TimedRoutine FortuneWheelManager::count_up() {
    counting_ = true;
    const int from = PreviousCoinsAmount;
    const int to = CurrentCoinsAmount;
    float elapsed = 0.0f;
    while (elapsed < 0.5f) {
        const float share = std::min(2.0f * elapsed, 1.0f);
        write(CurrentCoinsText,
              std::to_string(static_cast<int>(
                  std::floor(static_cast<float>(from) + static_cast<float>(to - from) * share))));
        co_await end_of_frame();
        elapsed += engine().time().delta;
        // With game time stopped delta is 0, so real time is added instead; otherwise the loop
        // would not end and counting_ would stay set.
        if (engine().time().delta <= 0.0f) elapsed += engine().time().unscaled_delta;
    }
    counting_ = false;
    // Writes the exact balance: the loop ends before its share reaches 1, and float steps can
    // round a large amount. It also picks up a payment made meanwhile.
    refresh_coins_from_store();
    Setvalues();
}

// The cost or the prize shows for a second; a new one starts its second afresh.
void FortuneWheelManager::flash_delta(const std::string& text) {
    if (!CoinsDeltaText) return;
    CoinsDeltaText->text = text;
    CoinsDeltaText->node().set_active(true);
    stop_routine(hide_delta_);
    hide_delta_ = start_routine(hide_delta_later());
}

TimedRoutine FortuneWheelManager::hide_delta_later() {
    co_await wait_real_seconds(1.0);
    if (CoinsDeltaText) CoinsDeltaText->node().set_active(false);
}

void FortuneWheelManager::CloseRewardPanel() {
    for (const Ref<SceneNode>& node : OffWhileSoin)
        show(node, true);
    // The panel goes before update_turn_buttons runs, since that asks busy() and would otherwise
    // keep the paid buttons disabled.
    show(RewardPanel, false);
    RewardPanel = nullptr;
    CheckSpinAvailability();
    update_turn_buttons();
    ClickSound();
}

void FortuneWheelManager::ClickSound() {
    if (Camera* camera = Camera::main()) send_message(&camera->node(), "Click");
}

void FortuneWheelManager::close_pressed() {
    // Refused during a turn or while its reward is showing, so the player cannot leave halfway.
    if (busy()) return;
    node().set_active(false);
    show(main_menu, true);
    if (Camera* camera = Camera::main()) send_message(&camera->node(), "Back");
}

// Computed from the elapsed time rather than added up frame by frame, so errors do not build up.
// From 0 to -1890 the wheel stands at -945 after 2 of the 4 seconds.
float FortuneWheelManager::wheel_angle() const {
    if (!_isStarted) return _startAngle;
    const float p = _currentLerpRotationTime / kSpinSeconds;
    const float s = std::clamp(smootherstep(p), 0.0f, 1.0f);
    return _startAngle + (_finalAngle - _startAngle) * s;
}

// A turn already paid for is never lost to a scene change: it lands at once.
void FortuneWheelManager::on_deactivate() {
    if (!_isStarted) return;
    _isStarted = false;
    _startAngle = std::fmod(_finalAngle, 360.0f);
    pay_turn_prize(ReturnCoinAmount(drawnSector));
}

// A turn that cannot be bought leaves its button visible but disabled and at half opacity.
void FortuneWheelManager::update_turn_buttons() {
    const bool can_pay = !busy() && CurrentCoinsAmount >= TurnCost;
    for (Button* button : {TurnButton.get(), SlotButton.get()}) {
        if (!button) continue;
        button->interactable = can_pay;
        if (Image* look = button->node().get_script<Image>()) look->color.a = can_pay ? 1.0f : 0.5f;
    }
}

void FortuneWheelManager::every_frame() {
    const float dt = engine().time().delta;
    if (timerStart) {
        remainingTime -= dt;
        write(TimerText, countdown_text(remainingTime));
        // remainingTime runs on game time, so at zero the clock is asked again; if the 8 hours are
        // not really over, the countdown is loaded afresh with what is left.
        if (remainingTime <= 0.0) CheckSpinAvailability();
    }
    // Outside a count-up the display follows the store, whoever paid into it.
    if (!counting_ && !_isStarted && !slots_running_) {
        const int saved = engine().prefs().get_int(keys::total_coins);
        if (saved != CurrentCoinsAmount) refresh_coins_from_store();
    }
    // Runs before the early return below so that the buttons follow the balance while the wheel
    // rests too.
    update_turn_buttons();
    if (!_isStarted) return;
    _currentLerpRotationTime += dt;
    // The easing can round to the final angle slightly before the time is up, and the spin ends
    // there as well.
    const bool ended = _currentLerpRotationTime > kSpinSeconds || wheel_angle() == _finalAngle;
    float angle = 0.0f;
    if (ended) {
        _currentLerpRotationTime = kSpinSeconds;
        angle = _finalAngle;
    } else {
        angle = wheel_angle();
        if (SpinClip) {
            // The clicks fade by the same curve that moves the wheel: half volume at half time,
            // silent at the stop.
            const float p = _currentLerpRotationTime / kSpinSeconds;
            SpinClip->set_volume(1.0f - std::clamp(smootherstep(p), 0.0f, 1.0f));
        }
    }
    if (Circle) Circle->set_local_euler_angles({0.0f, 0.0f, angle});
    if (!ended) return;
    // Cleared before the payout, because on_deactivate pays any turn whose flag is still set and
    // would pay this one a second time.
    _isStarted = false;
    // Drops the whole turns but keeps the position: -1890 becomes -90, the same picture, and the
    // next spin starts from there.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    stop_spin_sound();
    SetReward(drawnSector);
}

void FortuneWheelManager::TurnSlots() {
    if (CurrentCoinsAmount < TurnCost || busy()) return;
    SlotMachine* slots = node().get_script<SlotMachine>();
    if (!slots || slots->isAnimating) return;
    // Drawn before anything is paid: a machine without prizes gives -1 and the press costs
    // nothing.
    const int prize = slots->draw_prize();
    if (prize < 0 || !pay_for_turn(ReturnCoinAmount(prize))) return;
    hide_while_turning();
    slots->start_with_prize(prize);
}

}  // namespace vk
