// Small valid content files for the content suites, as JSON the tests can break one field at a
// time.
#pragma once

#include <nlohmann/json.hpp>

namespace vk::test {

// Parsed anew on each call, so a test may change its copy freely. The order of the pieces matters,
// as tests reach them by index: road, kicker, gate, pit. The road covers x from -6 to 6 and z from
// -20 to 100, which puts the finish at z = 90 and the resume point at z = 60 over ground, as the
// parser demands.
inline nlohmann::json sample_level() {
    // Environment 1 and computer car 1 are the numbers that the other two samples hold, so the
    // three load together without a problem.
    return nlohmann::json::parse(R"({
        "mode": 1, "number": 4, "name": "Test Hop", "env": 1,
        "start": {"position": [0, 1, 0], "rotation": [0, 0, 0]},
        "finish": {"position": [0, 0, 90]},
        "pieces": [
            {"name": "road", "shape": "box", "position": [0, -0.5, 40], "size": [12, 1, 120],
             "tag": "Ground"},
            {"name": "kicker", "shape": "wedge", "position": [0, 1, 30], "size": [8, 2, 10],
             "tag": "Ground", "colour": [240, 120, 20]},
            {"name": "gate", "shape": "box", "position": [0, 2, 20], "size": [12, 4, 2],
             "tag": "checkPoint", "colour": [40, 200, 80, 120]},
            {"name": "pit", "shape": "box", "position": [0, -20, 40], "size": [400, 10, 400],
             "tag": "lose"}
        ],
        "boosters": [
            {"name": "boost", "position": [0, 0.1, 10], "size": [4, 0.2, 4],
             "path": [{"position": [0, 2, 20]}, {"position": [0, 4, 30], "rotation": [-10, 0, 0]}],
             "end": {"position": [0, 0, 40]}}
        ],
        "ai_cars": [{"car": 1, "start": {"position": [4, 1, 0]}, "way_points": [[4, 0, 80]]}],
        "props": [{"name": "cone", "shape": "cylinder", "position": [8, 0.4, 20],
                   "size": [0.5, 0.8, 0.5], "colour": [255, 120, 0], "mass": 3}],
        "cutscenes": [{"name": "hop_cutscene", "position": [0, 2, 24], "size": [12, 4, 2],
                       "camera": [{"time": 0, "position": [6, 3, 20]},
                                  {"time": 2.5, "position": [6, 5, 60]}],
                       "car": [{"time": 0, "position": [0, 0.7, 24]},
                               {"time": 1.2, "position": [0, 5, 40], "rotation": [-8, 0, 0]},
                               {"time": 2.5, "position": [0, 0.7, 60]}],
                       "resume": {"position": [0, 1, 60]}}]
    })");
}

// Linear fog with a start and an end but no density, so switching the mode to exponential leaves a
// field missing. There are no props, and so no model files are needed.
inline nlohmann::json sample_environment() {
    return nlohmann::json::parse(R"({
        "number": 1, "name": "Test Meadow",
        "fog": {"mode": "linear", "start": -7, "end": 129, "colour": [150, 186, 205]},
        "sky": {"top": [70, 130, 220], "horizon": [180, 210, 230], "ground": [90, 120, 70]},
        "ambient": [120, 125, 130],
        "sun": {"direction": [-0.3, -1, 0.4], "colour": [255, 245, 225], "intensity": 1.1},
        "finish": {"colour": [220, 30, 30], "size": [24, 8, 4]}
    })");
}

// Wheels, centre of mass and upgrades are left out, which lets tests see the defaults and add rows
// of their own.
inline nlohmann::json sample_car() {
    return nlohmann::json::parse(R"({
        "number": 1, "name": "Test Runner", "price": 0,
        "handling": {"mass": 1200, "engine_force": 6000, "top_speed_kmh": 180, "grip": 2.0,
                     "suspension_stiffness": 40},
        "colours": {"body": [200, 30, 30], "cabin": [30, 30, 40], "wheels": [20, 20, 20]}
    })");
}

}  // namespace vk::test
