// A remote configuration service whose answer the test decides: set the values, then answer (or
// fail) the waiting fetches, as the service would on a later frame.
#pragma once

#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "engine/services/remote_config_client.h"

namespace vk::testing {

class FakeRemoteConfig : public RemoteConfigClient {
public:
    struct Asked {
        ConfigAttributes user;
        ConfigAttributes app;
    };

    // The values the service will send with the next answer (text, as they travel).
    std::map<std::string, std::string, std::less<>> next_values;

    void answer_all() {
        held_ = next_values;
        finish({true, ConfigSource::Remote, {}});
    }
    void fail_all(const std::string& why) {
        finish({false, held_.empty() ? ConfigSource::Default : ConfigSource::Cached, why});
    }

    std::optional<int> find_int(std::string_view key) const override {
        auto it = held_.find(key);
        if (it == held_.end()) return std::nullopt;
        int value = 0;
        const std::string& text = it->second;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }

    const std::vector<Asked>& asked() const { return asked_; }
    size_t waiting() const { return waiting_.size(); }

protected:
    void start_fetch(const ConfigAttributes& user, const ConfigAttributes& app,
                     Callback done) override {
        asked_.push_back({user, app});
        waiting_.push_back(std::move(done));
    }

private:
    void finish(const ConfigFetchResult& result) {
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& done : waiting)
            done(result);
    }

    std::map<std::string, std::string, std::less<>> held_;
    std::vector<Asked> asked_;
    std::vector<Callback> waiting_;
};

}  // namespace vk::testing
