// fake_loading: the start-up scene's timed bar. It fills over `timeToLoad` seconds, then tells the
// start-up script to go on.
#pragma once

#include "engine/script.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vk {

class fake_loading : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<Text> PercentageText;
    float timeToLoad = 5.0f;  // the bar's length until activation; the elapsed time after it
    Ref<Image> buttonToLoad;
    bool canRun = true;
    float originalTime = 0;
    Ref<Script> preloadingscene_script;  // answers "now_start"

    void on_activate() override;
    void every_frame() override;
    void AssignImage(SceneNode* ignored);
};

}  // namespace vk
