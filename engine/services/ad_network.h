// AdNetwork: the advertising service — interstitials, rewarded videos and a banner, by placement
// name ("Interstitial_Android", "Rewarded_Android", "Banner_Android").
//
// Every call returns at once; what happens is told through the callbacks passed with it, on the
// main thread and never inside the call itself. A callback may outlive the script that passed it:
// capture a Ref, not a raw pointer. A failed load or show only means no ad; the game goes on.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace vk {

enum class AdError {
    NotInitialized,    // initialise() has not completed
    InvalidPlacement,  // the network knows no such placement
    NoFill,            // nothing to show right now
    NotReady,          // show() before the placement finished loading
    AlreadyShowing,    // another full-screen ad is on screen
    Network,           // no connection, or the network's servers failed
    Internal,          // anything else
};

inline const char* ad_error_name(AdError error) {
    switch (error) {
        case AdError::NotInitialized:
            return "not initialised";
        case AdError::InvalidPlacement:
            return "invalid placement";
        case AdError::NoFill:
            return "no fill";
        case AdError::NotReady:
            return "not ready";
        case AdError::AlreadyShowing:
            return "already showing";
        case AdError::Network:
            return "network error";
        case AdError::Internal:
            return "internal error";
    }
    return "unknown";
}

// How a shown ad ended. Only Completed pays a rewarded video's reward.
enum class AdShowState { Completed, Skipped, Unknown };

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
    Center
};

// A consent record: the category ("gdpr") and its entries ("consent" → "true").
struct AdMetadata {
    std::string category;
    std::map<std::string, std::string> entries;
};

struct AdInitCallbacks {
    std::function<void()> completed = nullptr;
    std::function<void(AdError error, const std::string& message)> failed = nullptr;
};

struct AdLoadCallbacks {
    std::function<void(const std::string& placement)> loaded = nullptr;
    std::function<void(const std::string& placement, AdError error, const std::string& message)>
        failed = nullptr;
};

struct AdShowCallbacks {
    std::function<void(const std::string& placement)> started = nullptr;  // the ad is on screen
    std::function<void(const std::string& placement)> clicked = nullptr;
    // The ad was closed; state tells whether a rewarded video was watched to the end.
    std::function<void(const std::string& placement, AdShowState state)> completed = nullptr;
    std::function<void(const std::string& placement, AdError error, const std::string& message)>
        failed = nullptr;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // app_key: the game's id at the network; test_mode: test ads only (debug builds).
    virtual void initialise(const std::string& app_key, bool test_mode,
                            AdInitCallbacks callbacks) = 0;
    virtual bool is_initialised() const = 0;
    // Consent and similar records; may be set before or after initialise().
    virtual void set_metadata(const AdMetadata& metadata) = 0;

    // --- full-screen placements ---
    virtual void load(const std::string& placement, AdLoadCallbacks callbacks) = 0;
    // Loaded and not yet shown: a show consumes the load.
    virtual bool is_loaded(const std::string& placement) const = 0;
    virtual void show(const std::string& placement, AdShowCallbacks callbacks) = 0;

    // --- the banner: one at a time, hidden without being destroyed ---
    virtual void set_banner_position(BannerPosition position) = 0;
    virtual void load_banner(const std::string& placement, AdLoadCallbacks callbacks) = 0;
    virtual void show_banner(const std::string& placement) = 0;
    virtual void hide_banner() = 0;
    virtual bool banner_shown() const = 0;

    // Delivers callbacks that are due. Main thread, once a frame.
    virtual void poll() {}
};

}  // namespace vk
