/*
 * Joins a problem's parts into one line, skipping an empty field.
 */
#include "scenes/content/content_problem.h"

namespace vk {

std::string ContentProblem::message() const {
    if (field.empty()) return file + ": " + reason;
    return file + ": " + field + ": " + reason;
}

}  // namespace vk
