/*
 * Plays a flickering prize display whose outcome is settled before it starts. The wheel's
 * TurnSlots draws a prize, pays for the play and hands the index to start_with_prize; animate then
 * flickers at random, stops on that index and has the wheel pay it. The wheel on the same node
 * supplies the amounts, the sound and the busy state, so without it there are no prizes and no
 * play. owed_ marks the time in which on_deactivate has to pay instead.
 */
#include "economy/slot_machine.h"

#include <algorithm>
#include <string>

#include "economy/fortune_wheel_manager.h"
#include "engine/engine.h"
#include "engine/ui/text.h"

namespace vk {

const HandlerTable& SlotMachine::handler_table() {
    static const HandlerTable table("SlotMachine",
                                    {handler<&SlotMachine::StartAnimation>("StartAnimation")});
    return table;
}

void SlotMachine::StartAnimation() {
    if (isAnimating) return;
    // A play started without a prize given beforehand draws its own here.
    if (prize_ < 0) prize_ = draw_prize();
    start_routine(animate());
}

// Ten pictures and twelve sectors give 10 prizes; without a wheel there are none.
int SlotMachine::prize_count() const {
    const FortuneWheelManager* wheel = node().get_script<FortuneWheelManager>();
    // Only as many prizes as the wheel has sectors to pay them.
    return wheel ? std::min<int>(availableImages.size(), wheel->TotalGiftsecter.size()) : 0;
}

int SlotMachine::draw_prize() {
    const int prizes = prize_count();
    return prizes > 0 ? engine().random().range(0, prizes) : -1;
}

void SlotMachine::start_with_prize(int index) {
    if (isAnimating) return;
    prize_ = index;
    StartAnimation();
}

// All slots show the same prize. The index must lie below prize_count(), which animate ensures, as
// it goes straight into availableImages.
void SlotMachine::show_prize(int index) {
    const FortuneWheelManager* wheel = node().get_script<FortuneWheelManager>();
    const std::string amount = wheel ? std::to_string(wheel->ReturnCoinAmount(index)) : "";
    for (const Ref<Image>& slot : imageSlots) {
        if (!slot) continue;
        slot->color = availableImages[index];
        SceneNode& node = slot->node();
        if (node.child_count() == 0) continue;
        if (Text* text = node.child(0)->get_script<Text>()) text->text = amount;
    }
}

TimedRoutine SlotMachine::animate() {
    FortuneWheelManager* wheel = node().get_script<FortuneWheelManager>();
    const int prizes = prize_count();
    if (prizes <= 0 || prize_ < 0 || prize_ >= prizes) {
        prize_ = -1;
        co_return;
    }
    isAnimating = true;
    owed_ = true;
    if (wheel) {
        wheel->slots_running_ = true;
        wheel->start_spin_sound();
    }
    float timer = 0.0f;
    while (timer < animationDuration) {
        randomIndex = engine().random().range(0, prizes);
        show_prize(randomIndex);
        // At least a sixtieth of a second is added per step, so the flicker ends even while game
        // time stands still: a duration of 1 takes about 60 steps at most.
        timer += std::max(engine().time().delta, 1.0f / 60.0f);
        co_await wait_real_seconds(TimerDelay);
    }
    // The flicker ends on the prize decided (and saved as owed) when the play began.
    randomIndex = prize_;
    show_prize(randomIndex);
    isAnimating = false;
    if (wheel) wheel->stop_spin_sound();
    // The result stays on show for half a second. owed_ is still set, so a deactivation in this
    // pause also pays.
    co_await wait_real_seconds(0.5);
    // Cleared before SetReward so that on_deactivate cannot pay the same play again.
    owed_ = false;
    prize_ = -1;
    // The wheel needs no check here: without one prize_count() is 0 and the routine has already
    // returned.
    wheel->slots_running_ = false;
    wheel->SetReward(randomIndex);
}

// A play paid for is never lost to a scene change: its prize lands at once.
void SlotMachine::on_deactivate() {
    if (!owed_) return;
    owed_ = false;
    isAnimating = false;
    if (FortuneWheelManager* wheel = node().get_script<FortuneWheelManager>()) {
        wheel->slots_running_ = false;
        wheel->stop_spin_sound();
        wheel->pay_turn_prize(wheel->ReturnCoinAmount(prize_ >= 0 ? prize_ : randomIndex));
        prize_ = -1;
    }
}

}  // namespace vk
