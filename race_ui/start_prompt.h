// start_prompt: the start button's caption says what this player does to start — "PRESS ENTER"
// on a desktop, "TAP TO START" once a finger has touched the screen.
#pragma once

#include <string>

#include "engine/script.h"

namespace vk {

class start_prompt : public Script {
public:
    static constexpr const char* kDesktopKey = "press_enter";
    static constexpr const char* kTouchKey = "tap_to_start";

    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // The language key the caption shows now.
    const std::string& key() const { return key_; }

    void on_activate() override;
    void every_frame() override;  // a touch while the prompt is up switches it

private:
    void show(const char* key);
    std::string key_;
};

}  // namespace vk
