// The preference store: every value the game remembers between runs, by key.
//
// A key holds one kind of value (32-bit int, 32-bit float or string). A missing key reads as the
// kind's zero unless the reader passes a default. Reading a key as another kind than it holds gives
// the reader's default and a log line; it never throws and never changes the stored value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vk {

enum class PrefKind { Int, Float, String };

using PrefValue = std::variant<int, float, std::string>;

const char* pref_kind_name(PrefKind kind);
PrefKind pref_kind_of(const PrefValue& value);

class PrefStore;
// The line the player sees while saving fails ("Progress could not be saved: disk full"), or empty.
std::string save_problem_notice(const PrefStore& store);

class PrefStore {
public:
    virtual ~PrefStore() = default;

    bool has(std::string_view key) const { return read(key).has_value(); }
    std::optional<PrefKind> kind_of(std::string_view key) const;

    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string fallback = {}) const;

    void set_int(std::string_view key, int value) { write(key, value); }
    void set_float(std::string_view key, float value) { write(key, value); }
    void set_string(std::string_view key, std::string value) { write(key, std::move(value)); }

    virtual void remove(std::string_view key) = 0;
    // Makes every write so far durable against power loss, not only against a crash.
    virtual void flush() = 0;

    // Why saving fails, in a few words ("disk full"), while some value has not reached the store;
    // empty when every write so far was saved. Failed writes are retried by later ones.
    virtual std::string save_problem() const { return {}; }

    // The raw value, or nothing when the key is missing.
    virtual std::optional<PrefValue> read(std::string_view key) const = 0;
    // Stores a value; a key that held another kind now holds this one.
    virtual void write(std::string_view key, PrefValue value) = 0;

    // Brackets one player action: every write and removal between them reaches the file in one
    // commit, all of it or none, so a crash or a full disk never leaves half an action saved.
    // Nested brackets join the outer one. Use PrefChange rather than calling these.
    virtual void begin_change() {}
    virtual void end_change() {}
};

// One player action's saves, as one: a purchase, an upgrade, a win, a revive, a wheel turn.
//     PrefChange change(prefs);
//     prefs.set_int(keys::total_coins, balance - price);
//     prefs.set_int(keys::weapons_unlocked(car), 1);
class PrefChange {
public:
    explicit PrefChange(PrefStore& store) : store_(store) { store_.begin_change(); }
    ~PrefChange() { store_.end_change(); }
    PrefChange(const PrefChange&) = delete;
    PrefChange& operator=(const PrefChange&) = delete;

private:
    PrefStore& store_;
};

}  // namespace vk
