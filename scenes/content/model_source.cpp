/*
 * Loads a model's outline on the first get() and keeps the outcome, success or failure, for later
 * calls.
 */
#include "scenes/content/model_source.h"

#include "engine/log.h"
#include "scenes/content/model_file.h"

namespace vk {

const Model* ModelSource::get() const {
    if (!read_) {
        read_ = true;
        std::vector<ContentProblem> problems;
        model_ = load_model_file(file_, problems, ModelDetail::Outline);
        for (const ContentProblem& problem : problems)
            Log::warning(problem.message());
    }
    // Points into model_, so it must not outlive this source.
    return model_ ? &*model_ : nullptr;
}

}  // namespace vk
