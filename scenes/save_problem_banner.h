// A line along the bottom of the screen while progress cannot be saved ("Progress could not be
// saved: disk full"), on top of every scene, gone once saving works again. The player keeps
// playing; the line tells them their coins are not safe yet.
#pragma once

#include "engine/script.h"
#include "engine/ui/text.h"

namespace vk {

class Engine;

class SaveProblemBanner : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    void every_frame() override;

    Ref<Text> line;
};

// Adds the notice, kept across scenes, to the running game.
void add_save_problem_banner(Engine& engine);

}  // namespace vk
