// How far the front wheels turn: the lock a car has at a speed, and how the wheels follow the
// player's steer each physics step.
//
// A key (or a touch button) is all or nothing, so its lock falls with speed to ask about the same
// sideways pull of the tyres at any speed (v² · tan(lock) / wheelbase stays near the grip): at
// racing speed a held key turns the car hard without spinning it, at walking pace the wheels still
// turn all the way. The wheels wind on towards that lock over a time that grows with speed, so a
// tap nudges the car and a hold turns it; let go and they come back to the centre quicker than
// they went out.
//
// A stick, a tilt or the autopilot is a measured amount already: it sets the angle directly, on a
// lock that falls more gently with speed (the wheels take a moment to get there).
#pragma once

namespace vk {

struct SteerFeel {
    static constexpr float kGravity = 9.81f;
    static constexpr float kKeyLockGrip = 1.2f;           // of the tyres' grip a held key asks for
    static constexpr float kKeyLockSecondsStill = 0.15f;  // a key winds to full lock this fast ...
    static constexpr float kKeyLockSecondsPerKmh = 0.0035f;  // ... and this much slower per km/h
    static constexpr float kKeyLockSecondsMost = 0.9f;
    static constexpr float kCentreSeconds = 0.2f;  // from full lock back to straight on letting go
    static constexpr float kAnalogueHalfLockKmh = 80.0f;    // a stick has half its lock here
    static constexpr float kAnalogueLocksPerSecond = 4.0f;  // full lock in a quarter second
};

// What the steering needs to know of the car.
struct SteerCar {
    float max_degrees = 35.0f;  // full lock standing
    float wheelbase = 2.6f;     // metres from the rear axle to the steered one
    float grip = 2.0f;          // the friction the tyres get, in g
};

// Degrees of full lock at `speed` m/s, for keys or for a measured steer.
float steer_lock_degrees(const SteerCar& car, float speed, bool from_keys);

// The wheels' angle after `seconds`, from `now` degrees, for `input` (-1 left .. 1 right) at
// `speed` m/s. `from_keys`: the input comes from keys or buttons, held on or off.
float next_steer_degrees(const SteerCar& car, float now, float input, bool from_keys, float speed,
                         float seconds);

}  // namespace vk
