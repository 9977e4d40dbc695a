// ObjectsEnablingOrDisabling: switches groups of nodes with its own node — on its activation the
// "enable" ones come on and the "disable" ones go off; on its deactivation, only when asked
// (NeedOnDisable), everything goes back the other way.
#pragma once

#include <vector>

#include "engine/ref.h"
#include "engine/scene_node.h"
#include "engine/script.h"

namespace vk {

class ObjectsEnablingOrDisabling : public Script {
public:
    Ref<SceneNode> EnableWithThis;
    Ref<SceneNode> DisableWithThis;
    std::vector<Ref<SceneNode>> EnableWithThisMultiple;
    std::vector<Ref<SceneNode>> DisableWithThisMultiple;
    bool NeedOnDisable = false;

    // The first switch waits for the first frame, when the fields are filled in.
    void before_first_frame() override { switch_groups(); }
    void on_activate() override;
    void on_deactivate() override;

private:
    void switch_groups();
};

}  // namespace vk
