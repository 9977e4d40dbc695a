// What the race tells, posted on the engine's bus (engine/event_bus.h) and heard at once. The race
// never calls its HUD: it says what happened, and race_ui decides what to show.
//
// Events about one car carry that car. Every car may carry the same scripts (a computer car, a
// ghost); the HUD listens only to the player's car.
#pragma once

namespace vk {

class SceneNode;

// --- a car's flight ---

// Level, fast flight began: the air-time score opens at `points`.
struct AirTimeStarted {
    const SceneNode* car = nullptr;
    int points = 0;
};

// Another quarter second of flight paid `added`; the flight's score is now `points`.
struct AirTimeScored {
    const SceneNode* car = nullptr;
    int points = 0;
    int added = 0;
};

// The car is back on the ground: the flight's score is gone.
struct AirTimeEnded {
    const SceneNode* car = nullptr;
};

// An XP bonus: a long flight landed, or the car drove through an XP zone.
struct XpEarned {
    const SceneNode* car = nullptr;
};

// The car fell out of the race or failed it; a revive may still save the run.
struct CarOutOfRace {
    const SceneNode* car = nullptr;
};

// --- the race as a whole ---

// GO: the cars may drive and the race clock runs.
struct RaceStarted {};

// The race is over: won or lost. Told once the finish's slow motion or the fall has played out.
struct RaceOutcome {
    bool won = false;
};

// A cutscene took over the screen; the race's own display steps aside until the next GO.
struct CutsceneStarted {};

// The level's time limit counts down: the seconds left, told once a second.
struct RaceTimeLeft {
    float seconds = 0;
};

// The player's car was put back on its wheels; no other reset until `locked` turns false.
struct CarResetLock {
    bool locked = false;
};

// A ramp's path took the car over: any finger on the on-screen controls lets go.
struct ControlsReleased {};

// --- asked of the game around the race (the menus ask the same) ---

// A saved value that is on show somewhere changed: coins, stars, medic kits, air strikes.
struct ValuesChanged {};

enum class INTERSTITIALTYPE {
    SettingsInterstitial = 0,
    ExitInterstitial = 1,
    LevelStartInterstitial = 2,
    PauseInterstitial = 3,
    LevelEndInterstitial = 4,
    SimpleInterstitial = 5,
};

// An interstitial is wanted (monetisation's AdManager hears it); `kind` is an INTERSTITIALTYPE,
// `date_check` asks for the daily rule.
struct InterstitialWanted {
    int kind = 0;
    bool date_check = false;
};

}  // namespace vk
