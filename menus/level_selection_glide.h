// LevelSelectionScroll: on every activation of a level list, glides the list's content in a fixed
// number of frames until the current level's button lines up with a reference node; a drag stops
// it, and hiding the list puts the content back where it was.
//
// The step adds up in single precision: with 20 frames it runs 0.05 … 0.95 and passes 1 on the
// twentieth frame (1.0000001), so the glide ends 95 % of the way.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/script.h"

namespace vk {

class SceneNode;

enum class selectType { HORIZONTAL = 0, VERTICAL = 1 };

class LevelSelectionScroll : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    selectType Scroll_Type = selectType::HORIZONTAL;
    float frames = 20.0f;                         // frames the glide takes
    Ref<SceneNode> Com1;                          // the reference the current level lines up with
    Ref<SceneNode> panel;                         // the content that moves
    glm::vec3 OriginalPos_PanelObj{0.0f};         // the content's position before the glide
    std::vector<Ref<SceneNode>> Levels_Unlocked;  // the buttons of the list's locking script
    int UnLocked_Level = 0;                       // the level the glide goes to
    bool start = false;                           // the glide runs
    float distance = 0.0f;                        // along the axis, from Com1 to that button
    glm::vec3 InitalPos{0.0f}, DestPos{0.0f};     // the glide's two ends
    float time_Fac = 0.1f;                        // how far along, 0 to 1

    void on_activate() override;
    void every_frame() override;
    void on_deactivate() override;

    void StartDrag() { start = false; }
    // How far apart two nodes are along the list's axis.
    float DistanceX(const SceneNode& a, const SceneNode& b) const;

private:
    TimedRoutine prepare_glide();
    bool prepared_ = false;  // this activation measured the content, so hiding restores it
};

}  // namespace vk
