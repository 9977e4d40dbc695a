// An asynchronous scene load. Progress runs from 0.0 to 0.9 while the scene is prepared and stays
// at 0.9 while activation is held; once allowed, the scene replaces the active one at the start of
// a frame and the load is done (progress 1.0).
#pragma once

#include <string>

#include "engine/routine.h"

namespace vk {

class SceneLoad {
public:
    explicit SceneLoad(std::string scene_name) : scene_name_(std::move(scene_name)) {}

    const std::string& scene_name() const { return scene_name_; }
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    bool allow_activation() const { return allow_activation_; }
    void set_allow_activation(bool allow) { allow_activation_ = allow; }

    // co_await load->finished();  resumes the frame after the new scene took over.
    const Completion<bool>& finished() const { return finished_; }

private:
    friend class Engine;

    std::string scene_name_;
    float progress_ = 0.0f;
    int prepared_steps_ = 0;
    bool allow_activation_ = true;
    bool done_ = false;
    Completion<bool> finished_;
};

}  // namespace vk
