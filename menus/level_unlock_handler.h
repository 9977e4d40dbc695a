// LevelUnlockHandler: what one level button knows — the level it starts and its open and current
// looks with their numbers. level_selection_locking fills it in.
#pragma once

#include "engine/script.h"
#include "engine/ui/text.h"

namespace vk {

class SceneNode;

class LevelUnlockHandler : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    int levelNo = 0;            // the level the button starts
    Ref<SceneNode> openLvl;     // the look of an open level
    Ref<SceneNode> currentLvl;  // the look of the current (highest open) level
    Ref<Text> openNumText;      // the number on the open look
    Ref<Text> currentNumText;   // the number on the current look
    Ref<Text> lockNumText;      // the number on the locked look; may be empty
};

}  // namespace vk
