// Car files: see data/README.md for the format.
#include "scenes/content/content_parsers.h"
#include "scenes/content/json_fields.h"

namespace vk {

namespace {

// Room for one row for each stat named in the problem text below; since a stat may appear only
// once, a longer list could not be valid.
constexpr size_t kMaxUpgradeRows = 4;
// Well inside the range of int, so storing a checked price with get<int>() cannot overflow.
constexpr int kMaxUpgradePrice = 100000000;

// "upgrades": [{"stat": "speed", "prices": [400, 800]}, …]: each row a known stat at most once,
// with one whole price of at least 0 for each level above the first, up to the full bar.
void read_upgrades(JsonFields& fields, const Json& json, std::vector<UpgradeRow>& out) {
    const Json* rows = fields.array(json, "", "upgrades", Need::Optional, kMaxUpgradeRows);
    if (!rows) return;
    for (size_t i = 0; i < rows->size(); ++i) {
        const std::string at = "upgrades[" + std::to_string(i) + "]";
        const Json& value = (*rows)[i];
        if (!value.is_object()) {
            fields.problem(at, "must be an object");
            continue;
        }
        fields.only_known(value, at, {"stat", "prices"});
        UpgradeRow row;
        // Both checks wait until a stat was read. The current row is not in out yet, so the loop
        // compares it with earlier rows only: for speed, grip, speed the problem lands on
        // upgrades[2].stat.
        if (fields.read(value, at, "stat", Need::Required, row.stat, 32)) {
            if (!is_upgrade_stat(row.stat))
                fields.problem(at + ".stat", "must be speed, acceleration, grip or brakes");
            for (const UpgradeRow& earlier : out)
                if (earlier.stat == row.stat) fields.problem(at + ".stat", "is already upgraded");
        }
        // One price for each step up from the first level, so a row can hold no more prices than
        // there are steps.
        const size_t most_levels = kTopUpgradeLevel - kFirstUpgradeLevel;
        if (const Json* prices = fields.array(value, at, "prices", Need::Required, most_levels)) {
            if (prices->empty()) fields.problem(at + ".prices", "needs at least one price");
            for (size_t level = 0; level < prices->size(); ++level) {
                const Json& price = (*prices)[level];
                // The type is tested first, so 400.0 and "400" are refused before any conversion.
                // The range is tested as long long, where 3000000000 still reads as itself;
                // narrowing to int waits until the value is known to fit.
                if (!price.is_number_integer() || price.get<long long>() < 0 ||
                    price.get<long long>() > kMaxUpgradePrice) {
                    fields.problem(
                        at + ".prices[" + std::to_string(level) + "]",
                        "must be a whole number from 0 to " + std::to_string(kMaxUpgradePrice));
                    // Leaving a price out moves the later ones down a level. That is acceptable
                    // only because the problem just recorded keeps parse_car from returning the
                    // car.
                    continue;
                }
                row.prices.push_back(price.get<int>());
            }
        }
        // A row with problems is stored too, so later rows are still compared with its stat.
        out.push_back(std::move(row));
    }
}

}  // namespace

// Keeps reading after a problem, so one pass can report several mistakes; only text that yields no
// root object ends it at once. Problems gather through fields, and the car is returned only if
// fields.failed() is false at the end.
std::optional<CarData> parse_car(std::string_view json_text, const std::string& file,
                                 std::vector<ContentProblem>& problems) {
    JsonFields fields(file, problems);
    const std::optional<Json> root = fields.parse_object(json_text);
    if (!root) return std::nullopt;
    const Json& json = *root;
    fields.only_known(json, "",
                      {"number", "name", "price", "handling", "colours", "spoiler", "upgrades"});
    CarData car;
    fields.read(json, "", "number", Need::Required, car.number, 1, kMaxCarNumber);
    fields.read(json, "", "name", Need::Required, car.name, 128);
    // The ceiling equals kMaxUpgradePrice but is not tied to it, so changing one leaves the other
    // as it was.
    fields.read(json, "", "price", Need::Required, car.price, 0, 100000000);
    fields.read(json, "", "spoiler", Need::Optional, car.spoiler);

    if (const Json* handling = fields.object(json, "", "handling", Need::Required)) {
        const std::string at = "handling";
        fields.only_known(
            *handling, at,
            {"mass", "engine_force", "brake_force", "top_speed_kmh", "max_steer_degrees", "grip",
             "suspension_stiffness", "damping_compression", "damping_relaxation", "roll_influence",
             "body_size", "center_of_mass", "speed_boost", "wheel_radius", "suspension_rest"});
        CarHandling& h = car.handling;
        // The ranges are generous; sanitized() below has the last word on what drives.
        fields.read(*handling, at, "mass", Need::Required, h.mass, 1.0f, 100000.0f);
        fields.read(*handling, at, "engine_force", Need::Required, h.engine_force, 0.0f, 1.0e6f);
        fields.read(*handling, at, "brake_force", Need::Optional, h.brake_force, 0.0f, 1.0e5f);
        fields.read(*handling, at, "top_speed_kmh", Need::Required, h.top_speed_kmh, 1.0f, 1000.0f);
        fields.read(*handling, at, "max_steer_degrees", Need::Optional, h.max_steer_degrees, 0.0f,
                    80.0f);
        fields.read(*handling, at, "grip", Need::Required, h.grip, 0.01f, 100.0f);
        fields.read(*handling, at, "suspension_stiffness", Need::Required, h.suspension_stiffness,
                    0.1f, 1000.0f);
        fields.read(*handling, at, "damping_compression", Need::Optional, h.damping_compression,
                    0.0f, 100.0f);
        fields.read(*handling, at, "damping_relaxation", Need::Optional, h.damping_relaxation, 0.0f,
                    100.0f);
        fields.read(*handling, at, "roll_influence", Need::Optional, h.roll_influence, 0.0f, 1.0f);
        fields.read(*handling, at, "speed_boost", Need::Optional, h.speed_boost, 0.0f, 1000.0f);
        fields.read_size(*handling, at, "body_size", Need::Optional, h.body_size, 20.0f);
        fields.read(*handling, at, "center_of_mass", Need::Optional, h.center_of_mass, -10.0f,
                    10.0f);
        // Must follow the reading of body_size, because the wheel layout is derived from it.
        h.wheels = default_wheel_layout(h.body_size);
        // The first wheel's values serve as defaults, and the loop below writes the pair to every
        // wheel. With wheel_radius 0.4 and no suspension_rest, all wheels get radius 0.4 and the
        // first wheel's rest length.
        float radius = h.wheels[0].radius;
        float rest = h.wheels[0].suspension_rest;
        fields.read(*handling, at, "wheel_radius", Need::Optional, radius, 0.05f, 5.0f);
        fields.read(*handling, at, "suspension_rest", Need::Optional, rest, 0.01f, 5.0f);
        for (WheelSettings& wheel : h.wheels) {
            wheel.radius = radius;
            wheel.suspension_rest = rest;
        }
        // Runs only while nothing has failed, so sanitized() sees values already within the ranges
        // above. Its result replaces h, and each reason it gives becomes a problem, which refuses
        // the car instead of letting it drive on altered numbers.
        if (!fields.failed()) {
            std::vector<std::string> unusable;
            h = sanitized(h, &unusable);
            for (const std::string& reason : unusable)
                fields.problem(at, reason);
        }
    }
    if (const Json* colours = fields.object(json, "", "colours", Need::Required)) {
        fields.only_known(*colours, "colours", {"body", "cabin", "wheels"});
        fields.read_colour(*colours, "colours", "body", Need::Required, car.body_colour);
        fields.read_colour(*colours, "colours", "cabin", Need::Optional, car.cabin_colour);
        fields.read_colour(*colours, "colours", "wheels", Need::Optional, car.wheel_colour);
    }
    // Comes after the handling check, so a mistake in the upgrades does not hold back the reasons
    // from sanitized().
    read_upgrades(fields, json, car.upgrades);
    if (fields.failed()) return std::nullopt;
    return car;
}

}  // namespace vk
