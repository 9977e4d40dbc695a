// CutscenePlayback: on a cutscene's root, beside its timeline (an Animator). While the cutscene
// plays, the race's controls and head-up display are hidden and the camera keeps the car copy in
// the middle of its view. At the timeline's end ("end_cutscene") a fresh player's car is put at
// `resume_point`, as fast as the switched-off one was going, and beams in; the cutscene goes off.
#pragma once

#include "engine/script.h"

namespace vk {

class CutscenePlayback : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> camera;        // turned towards `subject` after every frame
    Ref<SceneNode> subject;       // the car copy
    Ref<SceneNode> resume_point;  // where the race goes on

    void on_activate() override;
    void after_every_frame() override;
    void end_cutscene();

    float entry_speed() const { return entry_speed_; }  // m/s of the car that drove in

private:
    void aim();
    float entry_speed_ = 0.0f;
};

}  // namespace vk
