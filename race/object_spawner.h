// The prop spawner of a level environment: each marker node carries a PropID naming a template by
// number, and ObjectSpawner puts a copy of that template where the marker stands, all under one
// "Prop Parent" node. The environment set-up hands it the finish object it spawned (SetEndPoint).
#pragma once

#include <vector>

#include "engine/ref.h"
#include "engine/script.h"
#include "engine/template.h"

namespace vk {

class PropID : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    int PropIdNumber = 0;  // index into the spawner's template list
};

class ObjectSpawner : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> objectIDs;  // the markers, each with a PropID
    std::vector<Template> templates;        // the prop templates, by PropIdNumber
    Ref<SceneNode> EndPoint;                // the level's finish object once set

    // EndPoint = obj, and obj goes under the spawner's node.
    void SetEndPoint(SceneNode* obj);

    void before_first_frame() override;
};

}  // namespace vk
