/*
 * Loads the content, then adds two further passes, one over the whole model files and one over the
 * sound files. Their findings join the load's own in `content.problems`, which is printed once
 * both passes are done, followed by the `missing` lines. The size of the two lists together
 * decides the summary and the exit status.
 */
#include "app/check_content.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "scenes/content/load_content.h"
#include "scenes/content/model_file.h"
#include "scenes/content/sound_library.h"

namespace vk {

namespace {

// The race reads only the models' outlines; the window draws their triangles. Read every model
// whole here too, so a fault only the window would meet is listed as well.
void check_model_triangles(const std::filesystem::path& data_dir, Content& content) {
    // With an error code to fill, a models folder that cannot be opened gives an empty loop here
    // instead of an exception.
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir / "models", error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".glb" || extension == ".gltf") files.push_back(entry.path());
    }
    // A directory is listed in no particular order; sorting keeps the output the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::vector<ContentProblem> problems;
        load_model_file(file, problems);
        for (const ContentProblem& problem : problems)
            if (std::none_of(content.problems.begin(), content.problems.end(),
                             [&](const ContentProblem& known) {
                                 // Two problems count as one when their printed text is equal, so
                                 // a fault the load already reported is not listed twice.
                                 return known.message() == problem.message();
                             }))
                content.problems.push_back(problem);
    }
}

}  // namespace

void print_track(const LevelData& level, std::ostream& out) {
    char line[160];
    auto pose = [&](const char* what, const Pose& at) {
        std::snprintf(line, sizeof line, "%s: [%.2f, %.2f, %.2f] yaw %.1f\n", what, at.position.x,
                      at.position.y, at.position.z, at.rotation.y);
        out << line;
    };
    out << level.file << ": " << level.name << '\n';
    pose("start", level.start);
    for (size_t i = 0; i < level.segment_starts.size(); ++i)
        pose(("segment " + std::to_string(i)).c_str(), level.segment_starts[i]);
    pose("finish", level.finish);
    out << "course: " << level.course.size() << " points\n";
}

int check_content(const std::filesystem::path& data_dir, std::ostream& out,
                  std::optional<std::pair<int, int>> show_level) {
    Content content = load_content(data_dir);
    // Showing a level is an extra: the check goes on after it, and a level that is not loaded does
    // not change the exit status.
    if (show_level) {
        if (const LevelData* level = content.level(show_level->first, show_level->second))
            print_track(*level, out);
        else
            out << "no such level loaded\n";
    }
    check_model_triangles(data_dir, content);
    // A sound that cannot play costs no level, but it would be silent without a word.
    const std::vector<ContentProblem> sounds = check_sound_files(data_dir);
    content.problems.insert(content.problems.end(), sounds.begin(), sounds.end());
    for (const ContentProblem& problem : content.problems)
        out << problem.message() << '\n';
    for (const std::string& line : content.missing)
        out << line << '\n';
    // Two problems and one missing line give "3 problems" and exit status 1.
    const size_t problems = content.problems.size() + content.missing.size();
    out << "content: " << content.files_read << (content.files_read == 1 ? " file, " : " files, ")
        << problems << (problems == 1 ? " problem" : " problems") << '\n';
    return problems == 0 ? 0 : 1;
}

}  // namespace vk
