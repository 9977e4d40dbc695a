// RemoteConfigClient: settings the publisher changes without a new build (the ad switch
// "Priority"), fetched once per scene that asks.
//
// fetch() hands back a Completion and, when the answer (or the failure) arrives on the main thread,
// raises fetch_completed for every subscriber. Whatever the outcome, the values the client holds
// afterwards are the last good ones, or none: get_int() then gives the reader's default.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/events.h"
#include "engine/routine.h"

namespace vk {

using ConfigAttributes = std::map<std::string, std::string>;

enum class ConfigSource {
    Remote,   // a fresh answer from the service
    Cached,   // the service could not be reached; the last answer is kept
    Default,  // nothing has ever arrived
};

struct ConfigFetchResult {
    bool ok = false;  // a fresh answer arrived
    ConfigSource source = ConfigSource::Default;
    std::string error;  // why the fetch failed; empty when ok
};

class RemoteConfigClient {
public:
    using Callback = std::function<void(const ConfigFetchResult&)>;

    virtual ~RemoteConfigClient() = default;

    Event<const ConfigFetchResult&> fetch_completed;

    // Asks the service for the settings, telling it about the player and the app.
    Completion<ConfigFetchResult> fetch(const ConfigAttributes& user, const ConfigAttributes& app) {
        Completion<ConfigFetchResult> completion;
        start_fetch(user, app, [this, completion](const ConfigFetchResult& result) mutable {
            completion.complete(result);
            fetch_completed.raise(result);
        });
        return completion;
    }

    // The held setting, or none when it is missing or not a whole number.
    virtual std::optional<int> find_int(std::string_view key) const = 0;
    int get_int(std::string_view key, int fallback = 0) const {
        return find_int(key).value_or(fallback);
    }

    // Delivers answers that have arrived. Main thread, once a frame.
    virtual void poll() {}

protected:
    // The fetch itself; `done` is called exactly once, later, on the main thread.
    virtual void start_fetch(const ConfigAttributes& user, const ConfigAttributes& app,
                             Callback done) = 0;
};

}  // namespace vk
