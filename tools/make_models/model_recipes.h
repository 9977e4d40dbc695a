// The game's generated models: each car of data/cars from its proportions and colours, the finish
// arch of each environment, the checkpoint gate, the booster pad, the ramp and the props of every
// environment. Stylised low-poly, flat-shaded, one colour a face. make_models writes them to
// data/models as .glb files.
#pragma once

#include <string>
#include <vector>

#include "engine/render/model.h"
#include "scenes/content/content_data.h"

namespace vk::models {

// Part names the game looks for.
inline constexpr const char* kCarBody = "body";
inline constexpr const char* kWheelParts[4] = {"wheel_front_left", "wheel_front_right",
                                               "wheel_rear_left", "wheel_rear_right"};

Model car_model(const CarData& car, const std::string& name = "");
Model finish_arch_model(const EnvironmentData& environment);  // "finish_arch_N"
Model checkpoint_gate_model();  // "checkpoint_gate": posts and a banner
Model booster_pad_model();      // "booster_pad": a 1 m square, 0.12 m thick
Model ramp_model();             // "ramp": a 1 m wedge like the ramp shape

// Every model, cars and environments from `content`, in a fixed order.
std::vector<Model> make_all_models(const Content& content);

// The model as a binary glTF file.
std::string encode_glb(const Model& model);

}  // namespace vk::models
