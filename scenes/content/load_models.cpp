/*
 * Goes through the loaded cars, environments and levels and gives each the models it names,
 * fetched from a shelf that lives for one load_models call. The shelf remembers the answer for
 * each name, found or not, so things that name the same model share one source.
 */
#include "scenes/content/load_models.h"

#include <map>
#include <string>

#include "scenes/content/computer_car_look.h"
#include "scenes/content/model_file.h"

namespace vk {

namespace {

class ModelShelf {
public:
    ModelShelf(const std::filesystem::path& data_dir, Content& content)
        : data_dir_(data_dir), content_(content) {}

    // The model's source, or none when it has no file (`required`: a problem in `file` at
    // `field`). A broken file is found when the model is first shown.
    ModelPtr get(const std::string& name, bool required = false, const std::string& file = "",
                 const std::string& field = "") {
        // A remembered null is returned as well, so a name used by many props is looked up on disk
        // once and reported at most once.
        if (auto it = shelf_.find(name); it != shelf_.end()) return it->second;
        const std::filesystem::path path = model_file_path(data_dir_, name);
        std::error_code error;
        ModelPtr model;
        if (std::filesystem::exists(path, error)) {
            model = std::make_shared<const ModelSource>(path);
        } else if (required) {
            content_.problems.push_back({file, field, "no model file " + path.generic_string()});
        }
        shelf_.emplace(name, model);
        return model;
    }

private:
    std::filesystem::path data_dir_;
    Content& content_;
    std::map<std::string, ModelPtr> shelf_;
};

}  // namespace

void load_models(Content& content, const std::filesystem::path& data_dir) {
    ModelShelf shelf(data_dir, content);
    for (auto& [number, car] : content.cars) {
        car.model = shelf.get("car_" + std::to_string(number));
        car.computer_model = shelf.get(computer_car_model_name(number));
    }
    for (auto& [number, environment] : content.environments) {
        environment.finish_arch = shelf.get("finish_arch_" + std::to_string(number));
        // Emptied first, then one entry is pushed per template, null when there is no file, so
        // that prop_models[i] stays in step with prop_templates[i].
        environment.prop_models.clear();
        for (size_t i = 0; i < environment.prop_templates.size(); ++i)
            environment.prop_models.push_back(
                shelf.get(environment.prop_templates[i], true, environment.file,
                          "props.templates[" + std::to_string(i) + "]"));
    }
    content.checkpoint_gate = shelf.get("checkpoint_gate");
    for (auto& list : content.levels)
        for (auto& [number, level] : list)
            for (size_t i = 0; i < level.props.size(); ++i) {
                PropData& prop = level.props[i];
                // A prop without a model name is left as it is; one that names a model must have a
                // file for it.
                if (!prop.model_name.empty())
                    prop.model = shelf.get(prop.model_name, true, level.file,
                                           "props[" + std::to_string(i) + "].model");
            }
}

}  // namespace vk
