// The beam effect: how long a beam-in lasts by level, a beam's own sound winning, the dissolve
// amount counting down (or up) to its end, and a controller made without beams finding them.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "race/beam.h"
#include "race/beam_controller.h"
#include "state/run_state.h"

namespace vk {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct BeamTest : ::testing::Test {
    BeamTest() { Log::clear(); }
    ~BeamTest() override { run_state().level_no = 0; }

    // A car-like object: a controller over two painted parts, each with a beam.
    SceneNode* beamed_object() {
        root = engine.create_node("beamed");
        controller = root->add_script<BeamController>();
        for (const char* name : {"body", "cabin"}) {
            SceneNode* part = root->create_child(name);
            add_coloured_mesh(*part, MeshShape::Box, {1, 1, 1}, {1, 0, 0, 1});
            part->add_script<Beam>();
        }
        return root;
    }

    float amount(const char* part) {
        SceneNode* node = root->find_child(part);
        return node->get_script<MeshRenderer>()->material()->get_float(Beam::kDissolve, -1.0f);
    }

    // Frames until this much game time has passed.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            engine.step_frame(kFrame);
    }

    Engine engine{{.fixed_step = true}};
    SceneNode* root = nullptr;
    BeamController* controller = nullptr;
};

TEST_F(BeamTest, ABeamInLastsOneSecondOnTheFirstTwoLevelsAndThreeFromTheThird) {
    struct Case {
        int level;
        float seconds;
    };
    for (const Case c : {Case{1, 1.0f}, Case{2, 1.0f}, Case{3, 3.0f}, Case{27, 3.0f}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        run_state().level_no = c.level;
        beamed_object();
        engine.step_frame(kFrame);
        controller->BeamIn();  // starts at once: fully dissolved
        EXPECT_FLOAT_EQ(amount("body"), 1.0f);
        EXPECT_FLOAT_EQ(amount("cabin"), 1.0f);
        run(c.seconds * 0.5);  // halfway: half there
        EXPECT_NEAR(amount("body"), 0.5f, 0.03f);
        run(c.seconds * 0.5 + 2 * kFrame);
        EXPECT_FLOAT_EQ(amount("body"), 0.0f);
        EXPECT_FLOAT_EQ(amount("cabin"), 0.0f);
        engine.destroy(root);
        engine.step_frame(kFrame);
    }
}

TEST_F(BeamTest, ABeamWithItsOwnSoundLastsAsLongAsTheSoundAndPlaysIt) {
    run_state().level_no = 1;  // a one-second level, but the sound is two
    beamed_object();
    Beam* body = root->find_child("body")->get_script<Beam>();
    body->EffectSource = root->add_script<AudioSource>();
    body->EffectSound = make_audio_clip("beam", 2.0f);
    engine.step_frame(kFrame);
    controller->BeamIn();
    engine.step_frame(kFrame);
    EXPECT_TRUE(body->EffectSource->is_playing());
    EXPECT_FLOAT_EQ(body->EffectLength, 2.0f);
    run(1.5);
    EXPECT_FLOAT_EQ(amount("cabin"), 0.0f);     // no sound: done after one second
    EXPECT_NEAR(amount("body"), 0.25f, 0.03f);  // its sound's two seconds: a quarter left
    run(0.6);
    EXPECT_FLOAT_EQ(amount("body"), 0.0f);
}

TEST_F(BeamTest, BeamInOnAControllerBuiltWithoutBeamsFindsThemFirst) {
    run_state().level_no = 1;
    beamed_object();
    // BeamIn before the controller's first frame: the list is still empty.
    ASSERT_TRUE(controller->BeamObjects.empty());
    controller->BeamIn();
    EXPECT_EQ(controller->BeamObjects.size(), 2u);
    EXPECT_FLOAT_EQ(amount("body"), 1.0f);
    engine.step_frame(kFrame);
    EXPECT_EQ(controller->BeamObjects.size(), 2u);  // the first frame does not add them again
}

TEST_F(BeamTest, BeamOutTakesThreeSecondsAndDestroysOnlyWhenAsked) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "keep");
        run_state().level_no = 1;  // beam-outs ignore the level
        beamed_object();
        engine.step_frame(kFrame);
        if (destroy)
            controller->BeamOut(true);
        else
            controller->do_it();
        EXPECT_FLOAT_EQ(amount("body"), 0.0f);
        run(1.5);
        EXPECT_NEAR(amount("body"), 0.5f, 0.03f);
        run(1.5 + 2 * kFrame);
        SceneNode* body = root->find_child("body");
        if (destroy) {
            EXPECT_EQ(body, nullptr);
            EXPECT_NE(engine.find_by_name("beamed"), nullptr);  // the controller's own node stays
        } else {
            ASSERT_NE(body, nullptr);
            EXPECT_FLOAT_EQ(amount("body"), 1.0f);
        }
        engine.destroy(root);
        engine.step_frame(kFrame);
    }
}

TEST_F(BeamTest, ABeamWithoutARendererOrLengthEndsQuietly) {
    SceneNode* bare = engine.create_node("bare");
    auto* beam = bare->add_script<Beam>();
    beam->EffectLength = 0.0f;
    engine.step_frame(kFrame);
    beam->Materialize();
    engine.step_frame(kFrame);
    EXPECT_TRUE(beam->EffectMaterials.empty());
}

}  // namespace
}  // namespace vk
