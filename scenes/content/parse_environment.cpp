// Environment files: see data/README.md for the format.
#include <cmath>

#include <glm/geometric.hpp>

#include "scenes/content/content_parsers.h"
#include "scenes/content/json_fields.h"

namespace vk {

// Works like parse_car: each section adds its problems to the same list and reading goes on, so a
// bad fog block does not hide a bad sun. The environment is returned only when no section failed.
std::optional<EnvironmentData> parse_environment(std::string_view json_text,
                                                 const std::string& file,
                                                 std::vector<ContentProblem>& problems) {
    JsonFields fields(file, problems);
    const std::optional<Json> root = fields.parse_object(json_text);
    if (!root) return std::nullopt;
    const Json& json = *root;
    fields.only_known(json, "",
                      {"number", "name", "fog", "sky", "ambient", "sun", "finish", "props"});
    EnvironmentData env;
    fields.read(json, "", "number", Need::Required, env.number, 0, 99);
    fields.read(json, "", "name", Need::Required, env.name, 128);

    if (const Json* fog = fields.object(json, "", "fog", Need::Required)) {
        fields.only_known(*fog, "fog", {"mode", "start", "end", "density", "colour"});
        std::string mode;
        // With a missing or unknown mode, fog_mode keeps its default and the keys below are judged
        // by that; the file is refused in any case.
        if (fields.read(*fog, "fog", "mode", Need::Required, mode, 64)) {
            if (mode == "linear")
                env.fog_mode = FogMode::Linear;
            else if (mode == "exponential")
                env.fog_mode = FogMode::Exponential;
            else if (mode == "exponential_squared")
                env.fog_mode = FogMode::ExponentialSquared;
            else
                fields.problem("fog.mode", "'" + mode +
                                               "' is not a fog mode (linear, exponential, "
                                               "exponential_squared)");
        }
        // The mode decides which keys must be there: linear needs start and end, both exponential
        // modes need density. The keys a mode does not need may still be given and are held to the
        // same ranges.
        const Need linear = env.fog_mode == FogMode::Linear ? Need::Required : Need::Optional;
        const Need exponential = env.fog_mode == FogMode::Linear ? Need::Optional : Need::Required;
        fields.read(*fog, "fog", "start", linear, env.fog_start, -10000.0f, 10000.0f);
        fields.read(*fog, "fog", "end", linear, env.fog_end, -10000.0f, 10000.0f);
        fields.read(*fog, "fog", "density", exponential, env.fog_density, 0.0f, 10.0f);
        fields.read_colour(*fog, "fog", "colour", Need::Required, env.fog_colour);
        // Linear fog grows from start to end, so the gap must be above zero: start 20 with end 20
        // is refused, start -10 with end 50 passes.
        if (env.fog_mode == FogMode::Linear && env.fog_end <= env.fog_start)
            fields.problem("fog.end", "must be further than fog.start");
    }
    if (const Json* sky = fields.object(json, "", "sky", Need::Required)) {
        fields.only_known(*sky, "sky", {"top", "horizon", "ground"});
        fields.read_colour(*sky, "sky", "top", Need::Required, env.sky_top);
        fields.read_colour(*sky, "sky", "horizon", Need::Required, env.sky_horizon);
        fields.read_colour(*sky, "sky", "ground", Need::Required, env.sky_ground);
    }
    fields.read_colour(json, "", "ambient", Need::Required, env.ambient);
    if (const Json* sun = fields.object(json, "", "sun", Need::Required)) {
        fields.only_known(*sun, "sun", {"direction", "colour", "intensity"});
        if (fields.read(*sun, "sun", "direction", Need::Required, env.sun_direction, -1.0e3f,
                        1.0e3f)) {
            // Normalizing divides by the length, so a vector near zero has to be caught first;
            // below 0.001 it counts as having no direction. A direction of (0, -2, 0) is stored as
            // (0, -1, 0), so its length in the file does not matter and brightness comes from
            // intensity alone.
            if (glm::length(env.sun_direction) < 1e-3f)
                fields.problem("sun.direction", "must point somewhere (it is all zeros)");
            else
                env.sun_direction = glm::normalize(env.sun_direction);
        }
        fields.read_colour(*sun, "sun", "colour", Need::Required, env.sun_colour);
        fields.read(*sun, "sun", "intensity", Need::Required, env.sun_intensity, 0.0f, 10.0f);
    }
    if (const Json* finish = fields.object(json, "", "finish", Need::Required)) {
        fields.only_known(*finish, "finish", {"colour", "size"});
        fields.read_colour(*finish, "finish", "colour", Need::Required, env.finish_colour);
        fields.read_size(*finish, "finish", "size", Need::Optional, env.finish_size, 200.0f);
    }
    if (const Json* props = fields.object(json, "", "props", Need::Optional)) {
        fields.only_known(*props, "props", {"templates", "markers"});
        // Props as a whole may be left out, but once present they must list their templates;
        // markers stay optional.
        if (const Json* names = fields.array(*props, "props", "templates", Need::Required, 64)) {
            for (size_t i = 0; i < names->size(); ++i) {
                const Json& name = (*names)[i];
                const std::string at = "props.templates[" + std::to_string(i) + "]";
                // The string test comes first because get<std::string>() throws on other types.
                // Slashes and dots are refused so that a name such as "../car" cannot act as a
                // path or carry an extension.
                if (!name.is_string() || name.get<std::string>().empty() ||
                    name.get<std::string>().size() > 64 ||
                    name.get<std::string>().find_first_of("/\\.#") != std::string::npos)
                    fields.problem(at, "must be a model name (letters, digits, _)");
                else
                    env.prop_templates.push_back(name.get<std::string>());
            }
        }
        // One row a marker, [id, x, y, z, yaw, scale]: the list is long, and read at every start.
        if (const Json* markers = fields.array(*props, "props", "markers", Need::Optional, 4096)) {
            for (size_t i = 0; i < markers->size(); ++i) {
                const Json& row = (*markers)[i];
                float values[6] = {};
                // Testing the shape first keeps the loop from indexing anything but an array of
                // six. The loop then stops at the first entry that is not a number or is beyond
                // 100000 either way.
                bool usable = row.is_array() && row.size() == 6;
                for (size_t k = 0; usable && k < 6; ++k) {
                    usable = row[k].is_number();
                    if (usable) values[k] = row[k].get<float>();
                    usable = usable && std::isfinite(values[k]) && std::abs(values[k]) <= 1.0e5f;
                }
                // A number past the templates is allowed: the spawner skips that marker.
                if (!usable || values[0] < 0 || values[0] > 1000 ||
                    values[0] != std::floor(values[0]) || values[5] <= 0 || values[5] > 100) {
                    fields.problem("props.markers[" + std::to_string(i) + "]",
                                   "must be [id, x, y, z, yaw, scale]: a whole id 0..1000, "
                                   "numbers, a scale above 0 and at most 100");
                    continue;
                }
                // The row [2, 10, 0, -5, 90, 1.5] becomes id 2 at (10, 0, -5), rotation (0, 90, 0)
                // and scale 1.5 on all three axes. The cast is exact, since the id was checked to
                // be whole and at most 1000.
                PropMarker marker;
                marker.id = static_cast<int>(values[0]);
                marker.pose.position = {values[1], values[2], values[3]};
                marker.pose.rotation = {0.0f, values[4], 0.0f};
                marker.scale = glm::vec3(values[5]);
                env.prop_markers.push_back(marker);
            }
        }
    }
    // Skipped templates and markers leave gaps in the lists above, so a partly read environment
    // must not get past this point.
    if (fields.failed()) return std::nullopt;
    return env;
}

}  // namespace vk
