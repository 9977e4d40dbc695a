#include "app/check_content.h"

#include <algorithm>
#include <system_error>

#include "scenes/content/load_content.h"
#include "scenes/content/model_file.h"

namespace vk {

namespace {

// The race reads only the models' outlines; the window draws their triangles. Read every model
// whole here too, so a fault only the window would meet is listed as well.
void check_model_triangles(const std::filesystem::path& data_dir, Content& content) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir / "models", error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".glb" || extension == ".gltf") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::vector<ContentProblem> problems;
        load_model_file(file, problems);
        for (const ContentProblem& problem : problems)
            if (std::none_of(content.problems.begin(), content.problems.end(),
                             [&](const ContentProblem& known) {
                                 return known.message() == problem.message();
                             }))
                content.problems.push_back(problem);
    }
}

}  // namespace

int check_content(const std::filesystem::path& data_dir, std::ostream& out) {
    Content content = load_content(data_dir);
    check_model_triangles(data_dir, content);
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
