// "car_lab": a test track for the car — a run-up, a ramp over a gap, a landing with a bend, two
// checkpoints and a finish zone. The player's car (tag "Player") waits at the start with its engine
// on; the control canvas (tag "Tarvo_Canvas") drives it. Flows hold its buttons or hand it to the
// autopilot, and read what happened from the log:
//   "car_lab: passed 30 m"   the car got 30 m down the road
//   "car_lab: checkpoint N"  it drove through checkpoint N (1, 2)
//   "car_lab: finish"        it reached the finish zone
#pragma once

namespace vk {

class Scene;

void build_car_lab_scene(Scene& scene);

}  // namespace vk
