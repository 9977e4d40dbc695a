// loading_text: the scene loading screen. Told which scene to load, it loads it in the background,
// shows a percentage, a bar and dots, holds the finished load for 15 frames at "99%", then lets the
// new scene take over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/script.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vk {

class loading_text : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr int kHoldFrames = 15;  // frames at "99%" before the new scene shows
    static constexpr int kDotFrames = 8;    // frames per step of the dots
    static constexpr float kHeldProgress = 0.9f;

    Ref<Text> loading_string;
    std::vector<Ref<SceneNode>> objs;  // hidden whenever the loading screen shows
    Ref<Text> percentage_loaded;
    Ref<Image> loading_bar;
    int changer = 0;
    int looper = 0;
    bool loaded = false;
    bool next_pressed = false;  // not read
    int counter = 0;            // frames spent at "99%"; not reset between loads
    Ref<SceneNode> ads_obj;

    void before_first_frame() override;
    void on_activate() override;
    void every_frame() override;

    void start_loading(std::string scene_name);
    void start_loading_loaded();
    void onlick_next_pressed();

private:
    TimedRoutine AsynchronousLoad(std::string scene);

    uint64_t shown_on_frame_ = 0;  // the engine's frame the screen last came up in
};

// The whole-number percentage a held load's progress shows: 0.45 reads 50.
int loading_percent(float progress);

}  // namespace vk
