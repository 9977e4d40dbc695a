#include "scenes/content/load_content.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "scenes/content/content_parsers.h"
#include "scenes/content/load_models.h"

namespace vk {

namespace {

namespace fs = std::filesystem;

// Modes count from 1, so entry 0 is never used as a folder. Any new mode needs its folder here as
// well as a larger kLevelModes, because load_content and missing_levels_of index this array by
// mode.
constexpr const char* kLevelFolders[] = {"", "normal", "ramp", "pro"};  // by mode

// The cores this process may run on: a run pinned to one core gains nothing from more threads.
// (hardware_concurrency counts the machine's, whatever the affinity mask says.)
size_t usable_cores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        const int count = CPU_COUNT(&cores);
        if (count > 0) return static_cast<size_t>(count);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

void add_missing_lines(Content& content, const fs::path& data_dir) {
    if (content.cars.empty())
        content.missing.push_back("no playable car in " + (data_dir / "cars").generic_string());
    if (content.levels[1].empty() && content.levels[2].empty() && content.levels[3].empty())
        content.missing.push_back("no playable level in " + (data_dir / "levels").generic_string());
}

struct Reader {
    const fs::path& data_dir;
    Content& content;

    // The generic form uses forward slashes on every platform, so the names in problems read the
    // same everywhere.
    std::string shown(const fs::path& path) const { return path.generic_string(); }

    void problem(const fs::path& path, std::string field, std::string reason) {
        content.problems.push_back({shown(path), std::move(field), std::move(reason)});
    }

    // The .json entries of a folder in name order, whatever they are: one that is no readable
    // file is a problem of its own in text(), never skipped. A missing folder is a problem too.
    std::vector<fs::path> json_files(const fs::path& folder) {
        std::vector<fs::path> files;
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            problem(folder, "", "the folder is missing");
            return files;
        }
        // Both the constructor and increment report through `error` instead of throwing. If
        // listing breaks off half way, the entries found so far are still returned and the problem
        // is noted after the loop.
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() == ".json") files.push_back(it->path());
        }
        if (error) problem(folder, "", "cannot list the folder: " + error.message());
        // directory_iterator promises no order. Sorting decides which of two files with the same
        // number wins, and makes that choice repeatable.
        std::sort(files.begin(), files.end());
        return files;
    }

    // Why the entry cannot be read as a file, or "" when it can. Only a plain file (or a link to
    // one) is ever opened: opening a FIFO would wait for a writer for ever.
    static std::string unreadable(const fs::path& path) {
        std::error_code error;
        // status follows links, so a link whose target is gone shows as not_found. symlink_status
        // looks at the link itself, and it is asked before the general error test so that a
        // dangling link gets its own message.
        const fs::file_status target = fs::status(path, error);
        if (target.type() == fs::file_type::not_found) {
            std::error_code link_error;
            if (fs::is_symlink(fs::symlink_status(path, link_error)))
                return "cannot read the file: it links to nothing";
        }
        if (error) return "cannot read the file: " + error.message();
        switch (target.type()) {
            case fs::file_type::regular:
                return "";
            case fs::file_type::directory:
                return "cannot read the file: it is a folder, not a file";
            case fs::file_type::fifo:
                return "cannot read the file: it is a pipe (FIFO), not a file";
            default:
                return "cannot read the file: it is not a file";
        }
    }

    // The file's text, or nothing with the problem noted. Files above the cap are not read.
    std::optional<std::string> text(const fs::path& path) {
        // Counts attempts, so a file that is refused below is counted too.
        ++content.files_read;
        if (const std::string why = unreadable(path); !why.empty()) {
            problem(path, "", why);
            return std::nullopt;
        }
        std::error_code error;
        const auto size = fs::file_size(path, error);
        if (error) {
            problem(path, "", "cannot read the file: " + error.message());
            return std::nullopt;
        }
        // Tested before the string below is allocated, so the size of a file cannot force a huge
        // allocation.
        if (size > kMaxContentFileBytes) {
            problem(path, "",
                    "the file is " + std::to_string(size) + " bytes; at most " +
                        std::to_string(kMaxContentFileBytes) + " are read");
            return std::nullopt;
        }
        // Binary mode keeps line endings untranslated, so the bytes read match the size asked for.
        // A file that has become shorter since then makes read fail and is refused; an empty file
        // reads zero bytes, succeeds and goes to the parser as empty text.
        std::ifstream in(path, std::ios::binary);
        std::string text(static_cast<size_t>(size), '\0');
        if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
            problem(path, "", "cannot read the file");
            return std::nullopt;
        }
        return text;
    }

    // `only`: those files of the folder instead of all of them.
    void environments(const std::vector<fs::path>* only = nullptr) {
        for (const fs::path& path : only ? *only : json_files(data_dir / "environments")) {
            const auto body = text(path);
            if (!body) continue;
            auto env = parse_environment(*body, shown(path), content.problems);
            if (!env) continue;
            if (content.environments.contains(env->number)) {
                problem(path, "number",
                        "environment " + std::to_string(env->number) +
                            " is already given by another file");
                continue;
            }
            env->file = shown(path);
            content.environments.emplace(env->number, std::move(*env));
        }
    }

    void cars() {
        for (const fs::path& path : json_files(data_dir / "cars")) {
            const auto body = text(path);
            if (!body) continue;
            auto car = parse_car(*body, shown(path), content.problems);
            if (!car) continue;
            // Tested by hand because emplace would drop the second car without a word.
            if (content.cars.contains(car->number)) {
                problem(path, "number",
                        "car " + std::to_string(car->number) + " is already given by another file");
                continue;
            }
            content.cars.emplace(car->number, std::move(*car));
        }
    }

    // Laying a track is the costly part of a level; the files are laid side by side, then
    // taken in name order as if read one by one.
    struct ParsedLevel {
        fs::path path;
        std::optional<std::string> body;
        std::optional<LevelData> level;
        std::vector<ContentProblem> problems;
    };

    std::vector<ParsedLevel> parse_levels(const std::vector<fs::path>& paths) {
        std::vector<ParsedLevel> files;
        for (const fs::path& path : paths) {
            ParsedLevel parsed;
            parsed.path = path;
            parsed.body = text(path);
            files.push_back(std::move(parsed));
        }
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t i = next++; i < files.size(); i = next++)
                if (files[i].body)
                    files[i].level =
                        parse_level(*files[i].body, shown(files[i].path), files[i].problems);
        };
        const size_t helpers = std::min<size_t>(usable_cores(), 8) - 1;
        std::vector<std::thread> threads;
        for (size_t i = 0; i < helpers && i + 1 < files.size(); ++i)
            threads.emplace_back(work);
        work();
        for (std::thread& thread : threads)
            thread.join();
        return files;
    }

    void levels(int mode, const char* folder) {
        std::vector<ParsedLevel> files = parse_levels(json_files(data_dir / "levels" / folder));
        add_levels(mode, folder, files);
    }

    // The parsed files of levels/<folder>, checked against what else is loaded, in name order.
    void add_levels(int mode, const char* folder, std::vector<ParsedLevel>& files) {
        for (ParsedLevel& file : files) {
            const fs::path& path = file.path;
            content.problems.insert(content.problems.end(), file.problems.begin(),
                                    file.problems.end());
            std::optional<LevelData>& level = file.level;
            if (!level) continue;
            const size_t before = content.problems.size();
            if (level->mode != mode)
                problem(path, "mode",
                        "is " + std::to_string(level->mode) + " but the file is in levels/" +
                            folder + " (mode " + std::to_string(mode) + ")");
            if (!content.environments.contains(level->env_num))
                problem(path, "env",
                        "environment " + std::to_string(level->env_num) + " is not loaded");
            if (content.levels[mode].contains(level->number))
                problem(path, "number",
                        "level " + std::to_string(level->number) + " of levels/" + folder +
                            " is already given by another file");
            if (content.problems.size() != before) continue;
            // A computer car whose car file was refused costs only that car: it is said, and the
            // level keeps it, driving the lowest-numbered car that loaded.
            for (size_t i = 0; i < level->ai_cars.size(); ++i)
                if (!content.cars.contains(level->ai_cars[i].car))
                    problem(path, "ai_cars[" + std::to_string(i) + "].car",
                            "car " + std::to_string(level->ai_cars[i].car) + " is not loaded");
            // A computer car with nowhere to drive is left out of the race; the level still plays.
            for (size_t i = 0; i < level->ai_cars.size(); ++i)
                if (level->ai_cars[i].way_points.empty())
                    problem(path, "ai_cars[" + std::to_string(i) + "].way_points",
                            "has no point, so this computer car is left out");
            content.levels[mode].emplace(level->number, std::move(*level));
        }
    }
};

}  // namespace

Content load_content(const std::filesystem::path& data_dir) {
    Content content;
    Reader reader{data_dir, content};
    // Levels refer to environments and cars, so those come first.
    reader.environments();
    reader.cars();
    for (int mode = 1; mode <= kLevelModes; ++mode)
        reader.levels(mode, kLevelFolders[mode]);
    load_models(content, data_dir);
    add_missing_lines(content, data_dir);
    return content;
}

Content load_race_content(const std::filesystem::path& data_dir, int mode, int number) {
    if (mode < 1 || mode > kLevelModes || number < 1 || number > kLevelsPerMode)
        return load_content(data_dir);
    Content content;
    Reader reader{data_dir, content};
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.json", number);
    std::vector<Reader::ParsedLevel> own =
        reader.parse_levels({data_dir / "levels" / kLevelFolders[mode] / name});
    const std::optional<LevelData>& level = own.front().level;
    // Anything but clean files holding that very level and its environment is read as every
    // file would be: the problems, the stand-in level and the messages are then a whole load's.
    if (!level || level->mode != mode || level->number != number) return load_content(data_dir);
    std::snprintf(name, sizeof name, "env_%d.json", level->env_num);
    const int env_num = level->env_num;
    const std::vector<fs::path> own_environment{data_dir / "environments" / name};
    reader.environments(&own_environment);
    reader.cars();
    reader.add_levels(mode, kLevelFolders[mode], own);
    if (!content.problems.empty() || !content.environments.contains(env_num) ||
        !content.level(mode, number))
        return load_content(data_dir);
    load_models(content, data_dir);
    add_missing_lines(content, data_dir);
    return content;
}

std::string missing_levels_of(const Content& content, const std::filesystem::path& data_dir,
                              int mode) {
    // The range test comes first because it guards the array index. A mode outside 1..kLevelModes
    // gives the same answer as a mode that has levels.
    if (mode < 1 || mode > kLevelModes || !content.levels[mode].empty()) return "";
    return "no playable level in " + (data_dir / "levels" / kLevelFolders[mode]).generic_string();
}

}  // namespace vk
