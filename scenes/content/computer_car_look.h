// The computer cars' paint: any car of data/cars, purple with a yellow cabin, so a player tells
// the rivals from their own car at a glance. Their models are "ai_car_N" in data/models.
#pragma once

#include <string>

#include "scenes/content/content_data.h"

namespace vk {

inline constexpr Color kComputerCarBody{0.55f, 0.08f, 0.62f, 1.0f};
inline constexpr Color kComputerCarCabin{0.95f, 0.85f, 0.2f, 1.0f};

// `car` as a computer car: its paint and, when there is one, its computer-car model.
inline CarData computer_car_look(const CarData& car) {
    CarData look = car;
    look.body_colour = kComputerCarBody;
    look.cabin_colour = kComputerCarCabin;
    look.model = car.computer_model;
    return look;
}

inline std::string computer_car_model_name(int car_number) {
    return "ai_car_" + std::to_string(car_number);
}

}  // namespace vk
