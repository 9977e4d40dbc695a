/*
 * Builds the typed getters on the store's virtual read(). Each goes through get_as(), which
 * returns the held value only when its kind matches and the caller's fallback otherwise, so a
 * concrete store need not deal with kinds when reading.
 */
#include "engine/services/pref_store.h"

#include "engine/log.h"

namespace vk {

const char* pref_kind_name(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::String:
            return "string";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

PrefKind pref_kind_of(const PrefValue& value) {
    // Relies on PrefKind listing its kinds in the order of PrefValue's alternatives: a float has
    // index 1, which is PrefKind::Float. Reorder both together or not at all.
    return static_cast<PrefKind>(value.index());
}

std::string save_problem_notice(const PrefStore& store) {
    const std::string problem = store.save_problem();
    return problem.empty() ? problem : "Progress could not be saved: " + problem;
}

std::optional<PrefKind> PrefStore::kind_of(std::string_view key) const {
    auto value = read(key);
    if (!value) return std::nullopt;
    return pref_kind_of(*value);
}

namespace {
// `wanted` must name the kind of T; it only feeds the log line, while T decides the match.
template <typename T>
T get_as(const PrefStore& store, std::string_view key, T fallback, PrefKind wanted) {
    auto value = store.read(key);
    if (!value) return fallback;
    // Nothing is converted: a key holding int 3 read through get_float() gives the fallback, not
    // 3.0.
    if (const T* held = std::get_if<T>(&*value)) return *held;
    Log::warning("saved key '" + std::string(key) + "' holds " +
                 pref_kind_name(pref_kind_of(*value)) + ", read as " + pref_kind_name(wanted) +
                 ": using the default");
    return fallback;
}
}  // namespace

int PrefStore::get_int(std::string_view key, int fallback) const {
    return get_as<int>(*this, key, fallback, PrefKind::Int);
}
float PrefStore::get_float(std::string_view key, float fallback) const {
    return get_as<float>(*this, key, fallback, PrefKind::Float);
}
std::string PrefStore::get_string(std::string_view key, std::string fallback) const {
    return get_as<std::string>(*this, key, std::move(fallback), PrefKind::String);
}

}  // namespace vk
