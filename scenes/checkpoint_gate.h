// The checkpoint marker as a gate model, fitted to its zone by race/checkpoint_gate.h's script.
#pragma once

#include "engine/template.h"
#include "scenes/content/content_data.h"

namespace vk {

// The marker: the gate's parts, point_Checked (its "banner" turns green once passed) and the fit;
// the plain shapes' marker when the gate's file will not load.
Template checkpoint_gate_template(ModelPtr gate);

}  // namespace vk
