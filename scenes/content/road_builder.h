// Road builder: a track's strips as scene nodes (each drawn and solid with its own triangles) and
// its centre line as "CoursePoint" nodes the autopilot follows.
#pragma once

#include "scenes/content/content_data.h"

namespace vk {

class SceneNode;

inline constexpr const char* kCoursePointTag = "CoursePoint";

void build_roads(SceneNode& root, const LevelData& level);

}  // namespace vk
