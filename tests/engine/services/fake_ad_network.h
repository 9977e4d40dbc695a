// An ad network the test drives by hand: it records every call and keeps the callbacks until the
// test says how each load or show ends.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/services/ad_network.h"

namespace vk::testing {

// Stands in for an ad service by storing requests and their callbacks until the test decides the
// outcome. load() files callbacks under the placement and finish_load() answers them. show() uses
// up a loaded placement and queues its "started" or "failed" answer for poll(), and finish_show()
// then reports how the show ended. The finish calls run callbacks directly, so a test controls the
// order of events by the order of its own calls.
class FakeAdNetwork : public AdNetwork {
public:
    void initialise(const std::string& app_key, bool test_mode,
                    AdInitCallbacks callbacks) override {
        this->app_key = app_key;
        this->test_mode = test_mode;
        init_ = std::move(callbacks);
    }
    bool is_initialised() const override { return initialised_; }
    void set_metadata(const AdMetadata& metadata) override { this->metadata.push_back(metadata); }

    void load(const std::string& placement, AdLoadCallbacks callbacks) override {
        loads_asked.push_back(placement);
        // Several loads of one placement may wait together; one finish_load answers them all.
        loading_[placement].push_back(std::move(callbacks));
    }
    bool is_loaded(const std::string& placement) const override {
        return loaded_.contains(placement);
    }
    void show(const std::string& placement, AdShowCallbacks callbacks) override {
        shows_asked.push_back(placement);
        // Answers come from poll(), as from the real network, never inside the call.
        if (!loaded_.erase(placement)) {
            // The queued call holds its own copies of the placement and callback, because the
            // arguments are gone by the time poll() runs it.
            if (callbacks.failed)
                later_.push_back([placement, failed = callbacks.failed] {
                    failed(placement, AdError::NotReady, "not loaded");
                });
            return;
        }
        showing_ = {placement, std::move(callbacks)};
        if (showing_.callbacks.started)
            later_.push_back(
                [placement, started = showing_.callbacks.started] { started(placement); });
    }
    void poll() override {
        // The queue is moved out before it is run, so a callback that calls show() adds to the
        // next poll and does not change the list being walked.
        auto due = std::move(later_);
        later_.clear();
        for (auto& call : due)
            call();
    }

    void set_banner_position(BannerPosition position) override { banner_position = position; }
    void load_banner(const std::string& placement, AdLoadCallbacks callbacks) override {
        load(placement, std::move(callbacks));
    }
    // Unlike show(), this leaves the placement loaded. Asking for one that is not loaded also
    // clears the flag of a banner already shown.
    void show_banner(const std::string& placement) override {
        banner_shown_ = loaded_.contains(placement);
    }
    void hide_banner() override { banner_shown_ = false; }
    bool banner_shown() const override { return banner_shown_; }

    // --- the test's side ---
    void finish_initialise(bool ok) {
        // The state is set before the callbacks run, so one that asks is_initialised() gets the
        // new answer.
        initialised_ = ok;
        if (ok && init_.completed) init_.completed();
        if (!ok && init_.failed) init_.failed(AdError::Network, "offline");
    }
    void finish_load(const std::string& placement, bool ok) {
        // The waiting callbacks are taken out first, so one that loads the same placement again
        // starts a new list and is not answered in this round.
        auto waiting = std::move(loading_[placement]);
        loading_.erase(placement);
        if (ok) loaded_.insert(placement);
        for (auto& callbacks : waiting) {
            if (ok && callbacks.loaded) callbacks.loaded(placement);
            if (!ok && callbacks.failed) callbacks.failed(placement, AdError::NoFill, "no fill");
        }
    }
    void finish_show(AdShowState state) {
        // The current show is cleared before its callback runs, so a callback can start the next
        // show without having it wiped. With no show under way the callback is empty and nothing
        // is reported.
        Showing ended = std::move(showing_);
        showing_ = {};
        if (ended.callbacks.completed) ended.callbacks.completed(ended.placement, state);
    }

    std::string app_key;
    bool test_mode = false;
    std::vector<AdMetadata> metadata;
    std::vector<std::string> loads_asked;
    std::vector<std::string> shows_asked;
    BannerPosition banner_position = BannerPosition::BottomCenter;

private:
    struct Showing {
        std::string placement;
        AdShowCallbacks callbacks;
    };

    AdInitCallbacks init_;
    bool initialised_ = false;
    std::map<std::string, std::vector<AdLoadCallbacks>> loading_;
    std::set<std::string> loaded_;
    Showing showing_;
    bool banner_shown_ = false;
    std::vector<std::function<void()>> later_;
};

}  // namespace vk::testing
