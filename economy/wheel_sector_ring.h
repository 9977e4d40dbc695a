// On the fortune wheel's disc: lays its sector tiles out round the centre at the disc's z rotation,
// so the UI, which draws rects upright, shows the wheel turning.
#pragma once

#include "engine/script.h"

namespace vk {

class wheel_sector_ring : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float radius = 150.0f;  // canvas units from the centre to a tile's centre

    void on_activate() override { place(); }
    void every_frame() override { place(); }

    // Where child k sits at rotation `degrees`: sector k lies 30 (k + 1) degrees on from the
    // pointer at the top, so the wheel turned by -30 (k + 1) brings it under the pointer.
    static float tile_angle(int k, float degrees) { return 90.0f + 30.0f * (k + 1) + degrees; }

private:
    void place();
};

}  // namespace vk
