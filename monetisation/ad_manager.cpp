/*
 * Feeds the interstitial requests posted on the engine's bus into the script's list and starts the
 * ad network when told to.
 */
#include "monetisation/ad_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services/ad_network.h"
#include "race/race_events.h"
#include "state/saved_keys.h"

namespace vk {

const HandlerTable& AdManager::handler_table() {
    static const HandlerTable table("AdManager");
    return table;
}

void AdManager::on_create() {
    engine().bus().subscribe<InterstitialWanted>(
        *this, [this](const InterstitialWanted& e) { ShowInterstitial(e.kind, e.date_check); });
}

void AdManager::InitializeAds() {
    engine().prefs().remove(keys::counter_for_level_start);
    AdNetwork* ads = engine().services().ads;
    // Without a network, or with one already running, the call ends here, so a repeated call does
    // no more than remove the level-start counter again.
    if (!ads || ads->is_initialised()) return;
    ads->initialise(kAppKey, engine().debug_build(),
                    {.completed = [] { Log::write("ads: initialised"); },
                     .failed = [](AdError error, const std::string& message) {
                         Log::write(std::string("ads: initialisation failed: ") +
                                    ad_error_name(error) + " " + message);
                     }});
}

}  // namespace vk
