// Fuzzes the content parsers: any bytes read as a level, an environment or a car give the data
// or problems naming the file, never a crash; what parses is within the ranges the game relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scenes/content/content_parsers.h"
#include "scenes/content/road_mesh.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void check_problems(const std::vector<vk::ContentProblem>& problems, bool parsed) {
    check(parsed == problems.empty());
    for (const vk::ContentProblem& problem : problems)
        check(problem.file == "fuzz.json" && !problem.reason.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        std::vector<vk::ContentProblem> problems;
        auto level = vk::parse_level(text, "fuzz.json", problems);
        check_problems(problems, level.has_value());
        if (level) {
            check(level->mode >= 1 && level->mode <= 3);
            check(level->number >= 1 && level->number <= 27);
            for (const vk::PieceData& piece : level->pieces)
                check(finite(piece.pose.position) && piece.size.x > 0 && piece.size.y > 0 &&
                      piece.size.z > 0 && piece.layer >= 0 && piece.layer <= 31);
            // A laid track's road is whole: every mesh usable, every point finite.
            for (const vk::RoadStrip& road : level->roads) {
                const auto mesh = vk::road_strip_mesh(road);
                check(mesh && mesh->is_valid());
                for (const glm::vec3& p : mesh->positions)
                    check(finite(p));
            }
            for (const glm::vec3& p : level->course)
                check(finite(p));
        }
    }
    {
        std::vector<vk::ContentProblem> problems;
        auto env = vk::parse_environment(text, "fuzz.json", problems);
        check_problems(problems, env.has_value());
        if (env) check(finite(env->sun_direction) && std::isfinite(env->fog_density));
    }
    {
        std::vector<vk::ContentProblem> problems;
        auto car = vk::parse_car(text, "fuzz.json", problems);
        check_problems(problems, car.has_value());
        if (car) check(car->number >= 1 && car->price >= 0 && car->handling.mass >= 1.0f);
    }
    return 0;
}
