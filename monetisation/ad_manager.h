// AdManager: on the ad host (tag "ads_obj"), the one door through which the race and the menus ask
// for an interstitial. The placement rules and networks plug in behind it; until they do, a request
// is only counted, so callers and tests can see what was asked for.
#pragma once

#include <vector>

#include "engine/script.h"
#include "race/race_events.h"  // InterstitialWanted, INTERSTITIALTYPE

namespace vk {

class AdManager : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    struct Request {
        int kind = 0;
        bool date_check = false;
    };

    void on_create() override;  // hears every InterstitialWanted, from the race and the menus
    void ShowInterstitial(int kind, bool date_check) { requests.push_back({kind, date_check}); }

    // Starts the ad layer once consent is known: forgets the saved level-start counter and starts
    // the ad network when there is one. The placement rules come with the ad layer itself.
    void InitializeAds();
    static constexpr const char* kAppKey = "vorrakin-desktop";

    std::vector<Request> requests;  // every interstitial asked for, in order
};

}  // namespace vk
