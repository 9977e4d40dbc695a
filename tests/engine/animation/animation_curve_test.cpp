// AnimationCurve: Hermite segments, holding the ends, tangents, and keys that arrive out of order
// or broken.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/animation_curve.h"
#include "engine/log.h"

namespace vk {
namespace {

// Evaluates curves at chosen times and compares the results with values worked out by hand, then
// checks how a curve stores its keys. A key is written as time, value, in tangent and out tangent,
// and tangents left out are flat. Each evaluation case carries its own curve, so the cases share
// no state. The key tests cover the order, the replacement of a key at a taken time, and the
// refusal of keys that aren't finite.
struct CurveCase {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    const float inf = std::numeric_limits<float>::infinity();
    // Out tangent 1 at the start and in tangent -1 at the end: a hump that rises to 0.25.
    const AnimationCurve hump({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f, 0.0f}});
    // Flat tangents and uneven gaps. Time 2 is halfway through the second segment, from 1 down to
    // -1, so it reads 0.
    const AnimationCurve three({{0.0f, 0.0f}, {1.0f, 1.0f}, {3.0f, -1.0f}});
    // Worked values: the linear curve at 1.5 is a quarter of the way from 2 to 6, so 3. Ease
    // in-out at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. The hump at 0.5 gets 0.125 from each
    // tangent, so 0.25. The infinite tangent keeps the value at 1 until the next key.
    const CurveCase cases[] = {
        {"empty reads 0", AnimationCurve(), 0.7f, 0.0f},
        {"one key everywhere", AnimationCurve::constant(4.0f), -10.0f, 4.0f},
        {"one key after it", AnimationCurve::constant(4.0f), 10.0f, 4.0f},
        {"linear at its first key", AnimationCurve::linear(1.0f, 2.0f, 3.0f, 6.0f), 1.0f, 2.0f},
        {"linear in between", AnimationCurve::linear(1.0f, 2.0f, 3.0f, 6.0f), 1.5f, 3.0f},
        {"linear at its last key", AnimationCurve::linear(1.0f, 2.0f, 3.0f, 6.0f), 3.0f, 6.0f},
        {"held before the first key", AnimationCurve::linear(1.0f, 2.0f, 3.0f, 6.0f), -5.0f, 2.0f},
        {"held after the last key", AnimationCurve::linear(1.0f, 2.0f, 3.0f, 6.0f), 9.0f, 6.0f},
        {"ease in-out at a quarter", AnimationCurve::ease_in_out(0.0f, 0.0f, 1.0f, 1.0f), 0.25f,
         0.15625f},
        {"ease in-out halfway", AnimationCurve::ease_in_out(0.0f, 0.0f, 1.0f, 1.0f), 0.5f, 0.5f},
        {"tangents make a hump", hump, 0.5f, 0.25f},
        {"middle key exact", three, 1.0f, 1.0f},
        {"second segment", three, 2.0f, 0.0f},
        {"infinite tangent steps", AnimationCurve({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f}}), 0.9f,
         1.0f},
        {"NaN time reads the start", AnimationCurve::linear(0.0f, 3.0f, 1.0f, 4.0f), std::nanf(""),
         3.0f},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.curve.evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, KeysStaySortedAndOneKeyPerTime) {
    AnimationCurve curve;
    curve.add_key({2.0f, 20.0f});
    curve.add_key({0.5f, 5.0f});
    curve.add_key({1.0f, 10.0f});
    curve.add_key({1.0f, 11.0f});  // replaces the key at 1.0
    // Four keys were added but two share time 1.0, so three remain. Asserted, because the checks
    // below index into the keys.
    ASSERT_EQ(curve.key_count(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.5f);
    EXPECT_EQ(curve.keys()[1].value, 11.0f);
    EXPECT_EQ(curve.keys()[2].time, 2.0f);
    // Measured from the first key to the last, 2.0 - 0.5, and not from time zero.
    EXPECT_FLOAT_EQ(curve.length(), 1.5f);
    EXPECT_EQ(AnimationCurve::constant(1.0f).length(), 0.0f);
}

TEST(AnimationCurve, BrokenKeysAreRefusedAndNanTangentsReadFlat) {
    // Emptied first, so the count below covers just the keys refused here.
    Log::clear();
    AnimationCurve curve({{0.0f, 0.0f}, {std::nanf(""), 1.0f}, {1.0f, INFINITY}});
    // Only the key at time 0 stays: one other has a NaN time, the last an infinite value, and each
    // refusal logs a line.
    EXPECT_EQ(curve.key_count(), 1u);
    EXPECT_EQ(Log::lines().size(), 2u);

    // A NaN tangent would turn the whole segment into NaN.
    AnimationCurve flat({{0.0f, 0.0f, 0.0f, std::nanf("")}, {1.0f, 1.0f}});
    // With the NaN out tangent taken as 0 this is a plain ease from 0 to 1, whose midpoint is 0.5.
    EXPECT_NEAR(flat.evaluate(0.5f), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace vk
