// The cars' bodies and wheels for the model generator. Cars 1 to 5 share the coupe hull in their
// own proportions; the dearer cars each have a shape of their own so they read apart at a glance.
#pragma once

#include "scenes/content/content_data.h"
#include "tools/make_models/mesh_builder.h"

namespace vk::models {

enum class BodyStyle { Coupe, Buggy, Muscle, Wedge };

BodyStyle body_style_of(int car_number);
MeshBuilder car_body(const CarData& car);
MeshBuilder car_wheel(const WheelSettings& wheel, Color tyre_colour);

}  // namespace vk::models
