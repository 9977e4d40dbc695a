// preloadingscene: the start-up scene's script. It asks once for advertising consent, writes the
// first-run values of the saved keys, loads "main_menu" in the background with its activation
// held, starts the ad layer as soon as consent is known and shows the loading panel, whose timed
// bar (fake_loading) lets the main menu take over when it is full.
#pragma once

#include <memory>
#include <optional>

#include "engine/scene_load.h"
#include "engine/script.h"
#include "state/saved_keys.h"

namespace vk {

class preloadingscene : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    bool can_show_direct_rate_us = false;       // `yes_no_rate_us` starts at 1 instead of -1
    bool can_ignour_country = false;            // a debug build or testing mode
    bool doNotIncreaseCoins = false;            // debug or testing: 20 coins instead of 999999
    Ref<SceneNode> ads_obj;                     // the ad host; its AdManager starts on consent
    Ref<SceneNode> loading_panel;               // carries the fake_loading bar
    Ref<SceneNode> dialog;                      // the consent dialog
    std::shared_ptr<SceneLoad> asyncOperation;  // the held load of "main_menu"
    Ref<SceneNode> playButtonSound;             // the main camera's node: "Click"
    int default_coins = 10;                     // first-run `total_coins`

    void on_create() override;
    void before_first_frame() override;

    void yes_consent(bool temp);
    void now_start();
    void start_loading();
    void MakeTestingModeEnable();
    void consent_taken();
    void set_player_prefs();

private:
    bool testing_mode_ = false;
};

// The first-run values of the start-up scene (only where a key is missing, and
// `weapons_unlocked_1` every time), the run-wide volumes where it wrote them, and a refresh of the
// value displays. `coins`, when given, is the starting balance in place of the options' one.
void write_startup_first_run_values(Engine& engine, const StartupPrefsOptions& options,
                                    std::optional<int> coins = std::nullopt);

}  // namespace vk
