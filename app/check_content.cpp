#include "app/check_content.h"

#include "scenes/content/load_content.h"

namespace vk {

int check_content(const std::filesystem::path& data_dir, std::ostream& out) {
    const Content content = load_content(data_dir);
    for (const ContentProblem& problem : content.problems)
        out << problem.message() << '\n';
    for (const std::string& line : content.missing)
        out << line << '\n';
    const size_t problems = content.problems.size() + content.missing.size();
    out << "content: " << content.files_read << (content.files_read == 1 ? " file, " : " files, ")
        << problems << (problems == 1 ? " problem" : " problems") << '\n';
    return problems == 0 ? 0 : 1;
}

}  // namespace vk
