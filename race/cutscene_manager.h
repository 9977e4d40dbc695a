// CutsceneManager: on a cutscene zone (tag "Cutscene"). The player's car driving in plays the
// zone's cutscene; the zone is there only for cars 1 to 5, and only when the cutscene has a copy
// of the chosen car to show: for any other car it switches itself off.
#pragma once

#include "engine/script.h"

namespace vk {

class CutsceneManager : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr int kLastCutsceneCar = 5;

    bool RemoveParent = false;      // leave the parent (keeping the world place) at the start
    Ref<SceneNode> CutsceneObject;  // cameras, the car copy and the timeline

    void before_first_frame() override;
    void PlayCutscene();
};

}  // namespace vk
