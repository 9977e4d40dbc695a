// Numbered trigger points that announce which car passed which point. Nothing in the race listens
// yet; anything may subscribe to the run state's onStatusChange and leave again at any time.
#pragma once

#include <vector>

#include "engine/ref.h"
#include "engine/script.h"

namespace vk {

class WayPoint : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    int Id = 0;

    void on_trigger_enter(SceneNode& other) override;
};

// Numbers its way points by their place in the list before the race's first frame.
class wayPoints_Container : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> wayPoints;

    void before_first_frame() override;
};

}  // namespace vk
