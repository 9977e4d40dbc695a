/*
 * Prepares the first run and hands over to the main menu. before_first_frame writes the missing
 * saved keys and begins the held load; the consent answer, saved earlier or given through
 * yes_consent, leads to consent_taken, which starts the ads and then shows the loading panel.
 * now_start finally releases the held scene.
 */
#include "monetisation/preloadingscene.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/services/ad_network.h"
#include "monetisation/ad_manager.h"
#include "race/race_events.h"
#include "state/run_state.h"

namespace vk {

const HandlerTable& preloadingscene::handler_table() {
    static const HandlerTable table(
        "preloadingscene",
        {handler<&preloadingscene::yes_consent>("yes_consent"),
         handler<&preloadingscene::now_start>("now_start"),
         handler<&preloadingscene::start_loading>("start_loading"),
         handler<&preloadingscene::MakeTestingModeEnable>("MakeTestingModeEnable")});
    return table;
}

void write_startup_first_run_values(Engine& engine, const StartupPrefsOptions& options,
                                    std::optional<int> coins) {
    std::vector<FirstRunValue> values = startup_first_run_values(options);
    // The balance is swapped in before the list is applied, so it obeys the same missing-key rule:
    // a player who already has `total_coins` keeps them.
    if (coins)
        for (FirstRunValue& value : values)
            if (value.key == keys::total_coins) value.value = *coins;
    const std::vector<std::string> written = apply_first_run_values(engine.prefs(), values);
    auto wrote = [&written](std::string_view key) {
        return std::find(written.begin(), written.end(), key) != written.end();
    };
    if (wrote(keys::sound_value)) run_state().sound_volume = 0.5f;
    if (wrote(keys::music_value)) run_state().music_volume = 0.5f;
    engine.bus().post(ValuesChanged{});
}

void preloadingscene::on_create() {
    can_ignour_country = engine().debug_build();
    // A release build gives 10 coins; a debug build gives 20 with doNotIncreaseCoins set and
    // 999999 without it.
    default_coins = engine().debug_build() ? (doNotIncreaseCoins ? 20 : 999999) : 10;
}

// Counts for the start-up when called after on_create, which sets the coins itself, and before
// before_first_frame, which passes these values on.
void preloadingscene::MakeTestingModeEnable() {
    testing_mode_ = true;
    can_ignour_country = true;
    default_coins = doNotIncreaseCoins ? 20 : 999999;
}

void preloadingscene::before_first_frame() {
    if (Camera* camera = Camera::main()) playButtonSound = &camera->node();
    // The key's presence is what matters, not its value: a refusal, saved as 0, is an answer too
    // and does not bring the dialog back.
    if (engine().prefs().has(keys::player_consent)) {
        if (dialog) dialog->set_active(false);
        consent_taken();
    } else if (dialog) {
        dialog->set_active(true);
    }
    run_state().ignore_country = can_ignour_country;
    set_player_prefs();
    asyncOperation = engine().load_scene_async("main_menu", false);
}

void preloadingscene::set_player_prefs() {
    StartupPrefsOptions options;
    options.debug_or_testing_mode = engine().debug_build() || testing_mode_;
    options.do_not_increase_coins = doNotIncreaseCoins;
    options.can_show_direct_rate_us = can_show_direct_rate_us;
    write_startup_first_run_values(engine(), options, default_coins);
}

void preloadingscene::consent_taken() {
    if (ads_obj)
        if (auto* ads = ads_obj->get_script<AdManager>()) ads->InitializeAds();
    start_loading();
}

void preloadingscene::yes_consent(bool temp) {
    // The network is told the answer before consent_taken gets to initialise it.
    if (AdNetwork* ads = engine().services().ads)
        ads->set_metadata({"gdpr", {{"consent", temp ? "true" : "false"}}});
    engine().prefs().set_int(keys::player_consent, temp ? 1 : 0);
    if (dialog) dialog->set_active(false);
    consent_taken();
    if (playButtonSound) send_message(playButtonSound.get(), "Click");
}

void preloadingscene::now_start() {
    if (asyncOperation) asyncOperation->set_allow_activation(true);
}

void preloadingscene::start_loading() {
    if (loading_panel) loading_panel->set_active(true);
}

}  // namespace vk
