// Small stand-ins for device facilities: they record what the game asked for and answer with what
// the test set.
#pragma once

#include <string>
#include <vector>

#include "engine/services/event_tracker.h"
#include "engine/services/network_reachability.h"
#include "engine/services/platform.h"
#include "engine/services/share_bridge.h"
#include "engine/services/url_opener.h"

namespace vk::testing {

// Keeps events in the order they were sent and accepts each one, so a test compares sent with what
// it expects.
class RecordingEventTracker : public EventTracker {
public:
    struct Sent {
        std::string name;
        EventParams params;
    };

    bool send_event(const std::string& name, const EventParams& params) override {
        sent.push_back({name, params});
        return true;
    }

    std::vector<Sent> sent;
};

class RecordingShareBridge : public ShareBridge {
public:
    // The request is recorded even when available is false, so a test can see that the game tried
    // to share and then check how it took the refusal.
    bool share(const ShareRequest& request) override {
        shared.push_back(request);
        return available;
    }

    bool available = true;
    std::vector<ShareRequest> shared;
};

class RecordingUrlOpener : public UrlOpener {
public:
    bool open(std::string_view url) override {
        // Stored as an owned string, because the characters behind the view may be gone by the
        // time the test reads opened. Refused addresses are recorded too.
        opened.emplace_back(url);
        return accept;
    }

    bool accept = true;
    std::vector<std::string> opened;
};

class FakeReachability : public NetworkReachability {
public:
    explicit FakeReachability(Reachability state = Reachability::ViaLocalArea) : state(state) {}
    Reachability reachability() const override { return state; }

    // Public, so a test can change the connection halfway through.
    Reachability state;
};

// Settings are only remembered and read back; no real device is touched. The package and the store
// are public fields for the test to set, as the interface used here only reads them.
class FakePlatform : public Platform {
public:
    std::string package_id() const override { return package; }
    StoreKind store() const override { return store_kind; }
    ScreenOrientation orientation() const override { return orientation_; }
    void set_orientation(ScreenOrientation orientation) override { orientation_ = orientation; }
    SleepTimeout sleep_timeout() const override { return sleep_; }
    void set_sleep_timeout(SleepTimeout timeout) override { sleep_ = timeout; }
    int target_frame_rate() const override { return frame_rate_; }
    void set_target_frame_rate(int fps) override {
        // Zero and negative rates mean the default: 30 reads back as 30, -1 as kDefaultFrameRate.
        frame_rate_ = fps > 0 ? fps : kDefaultFrameRate;
    }
    // Only raises a flag, which nothing here lowers again; a test that needs it clear makes a new
    // FakePlatform.
    void request_quit() override { quit_ = true; }
    bool quit_requested() const override { return quit_; }

    std::string package = "com.example.vorrakin";
    StoreKind store_kind = StoreKind::Android;

private:
    ScreenOrientation orientation_ = ScreenOrientation::Auto;
    SleepTimeout sleep_ = SleepTimeout::SystemSetting;
    int frame_rate_ = kDefaultFrameRate;
    bool quit_ = false;
};

}  // namespace vk::testing
