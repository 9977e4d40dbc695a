// ModelSource: one model of data/models, read the first time something shows it, so starting the
// game costs nothing for the models a run never shows (the other environments' props, cars no
// one drives). The race reads its outline (parts and extents); the window reads the triangles
// itself. A file that will not load logs its problems once and gives no model: that thing is
// drawn as plain shapes. `vorrakin --check-content` reads every model up front.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/render/model.h"

namespace vk {

class ModelSource {
public:
    explicit ModelSource(std::filesystem::path file) : file_(std::move(file)) {}
    explicit ModelSource(Model model) : model_(std::move(model)), read_(true) {}  // one at hand

    const std::filesystem::path& file() const { return file_; }
    // The model, or nullptr when its file will not load.
    const Model* get() const;

private:
    std::filesystem::path file_;
    mutable std::optional<Model> model_;
    mutable bool read_ = false;
};

}  // namespace vk
