// Exact overlap of two boxes, for the car's sensors against the road and the zones. Private to
// the engine.
#pragma once

#include <cmath>

#include <btBulletCollisionCommon.h>

namespace vk {

// True when the boxes overlap or touch: no separating axis among the fifteen that two boxes can
// have (each box's three face normals and the nine edge-by-edge crossings). Half extents are the
// full ones, as the box was sized. Bullet's own convex test rounds a box's edges by its margin
// and costs a GJK and EPA run per pair.
inline bool boxes_overlap(const btTransform& a, const btVector3& half_a, const btTransform& b,
                          const btVector3& half_b) {
    // b's axes and centre in a's frame.
    const btMatrix3x3 r = a.getBasis().transposeTimes(b.getBasis());
    const btVector3 t = (b.getOrigin() - a.getOrigin()) * a.getBasis();
    // The small addition keeps near-parallel edges, whose crossing is almost no axis at all,
    // from finding a separation in rounding noise.
    btScalar abs_r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            abs_r[i][j] = std::abs(r[i][j]) + 1e-6f;

    for (int i = 0; i < 3; ++i) {
        const btScalar reach_b =
            half_b[0] * abs_r[i][0] + half_b[1] * abs_r[i][1] + half_b[2] * abs_r[i][2];
        if (std::abs(t[i]) > half_a[i] + reach_b) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar reach_a =
            half_a[0] * abs_r[0][j] + half_a[1] * abs_r[1][j] + half_a[2] * abs_r[2][j];
        const btScalar distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(distance) > reach_a + half_b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar reach_a = half_a[i1] * abs_r[i2][j] + half_a[i2] * abs_r[i1][j];
            const btScalar reach_b = half_b[j1] * abs_r[i][j2] + half_b[j2] * abs_r[i][j1];
            const btScalar distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(distance) > reach_a + reach_b) return false;
        }
    }
    return true;
}

}  // namespace vk
