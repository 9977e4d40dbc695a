// The slot machine: a second game on the fortune wheel's panel. Its slots flicker through the
// wheel's prizes and the one on show at the last step is paid through the wheel.
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/script.h"
#include "engine/ui/image.h"

namespace vk {

class SlotMachine : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // Each slot's first child carries the prize amount's text.
    std::vector<Ref<Image>> imageSlots;
    // One picture per prize (a tint of the slot), picture i for the wheel's sector i.
    std::vector<glm::vec4> availableImages;
    float animationDuration = 1.0f;  // game seconds the flicker's timer must run
    bool isAnimating = false;
    float TimerDelay = 0.5f;  // real seconds between two flicker steps
    int randomIndex = 0;      // the prize on show; the last one is paid

    void StartAnimation();
    void on_deactivate() override;
    // The prize of the next play, drawn now so it can be saved with the play's cost; -1 when the
    // machine has no prizes.
    int draw_prize();
    // Plays, ending on that prize.
    void start_with_prize(int index);

private:
    TimedRoutine animate();
    void show_prize(int index);
    int prize_count() const;
    bool owed_ = false;  // a play is under way and not yet paid
    int prize_ = -1;     // the prize the play under way ends on
};

}  // namespace vk
