// The scene loading screen: its wait, its percentage and bar, the 15 frames at "99%", the dots.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/input_service.h"
#include "engine/ui/canvas.h"
#include "menus/fake_loading.h"
#include "menus/loading_text.h"

namespace vk {
namespace {

// Counts the Enter presses its scene's frames see, from the scene's first frame on.
struct EnterCounter : Script {
    void every_frame() override {
        if (input_service().went_down(Key::Enter)) ++presses;
    }
    int presses = 0;
};

struct LoadingScreenTest : ::testing::Test {
    LoadingScreenTest() {
        engine.register_scene("here", [](Scene&) {});
        engine.register_scene("there", [](Scene& scene) {
            scene.create_node("there_marker")->add_script<EnterCounter>();
        });
        engine.load_scene("here");
        engine.run_frame();
        SceneNode* node = engine.create_node("loading_obj");
        screen = node->add_script<loading_text>();
        screen->percentage_loaded = node->create_child("percent")->add_script<Text>();
        screen->loading_string = node->create_child("dots")->add_script<Text>();
        screen->loading_bar = node->create_child("bar")->add_script<Image>();
        engine.run_frame();
    }

    Engine engine{{.fixed_step = true}};
    loading_text* screen = nullptr;
};

// Progress is divided by 0.9 and the result held to 0..100: 0.45 gives 50, and 2.0, which would be
// 222, gives 100.
TEST(LoadingPercent, ProgressOverTheHeldPoint) {
    EXPECT_EQ(loading_percent(0.0f), 0);
    EXPECT_EQ(loading_percent(0.45f), 50);
    EXPECT_EQ(loading_percent(0.9f), 100);
    EXPECT_EQ(loading_percent(2.0f), 100);
    EXPECT_EQ(loading_percent(-1.0f), 0);
}

TEST_F(LoadingScreenTest, WaitsASecondThenHoldsFifteenFramesAtNinetyNineThenSwitches) {
    screen->start_loading("there");
    int frames = 0;
    // The cap of 600 frames turns a load that does not finish into a failed assertion instead of
    // an endless loop.
    while (engine.active_scene_name() == "here" && frames < 600) {
        engine.run_frame();
        ++frames;
    }
    ASSERT_EQ(engine.active_scene_name(), "there");
    // 60 frames of waiting, one more, four of progress to 0.9, 15 held, one released.
    EXPECT_GE(frames, 60 + 1 + 15);
    // The limits come to 76 and 83 frames: the lower one leaves out the progress frames, the upper
    // one counts them and adds three spare.
    EXPECT_LE(frames, 60 + 1 + 4 + 15 + 3);
}

// A key pressed while the screen shows is not lost: the scene it brings sees it on its first frame,
// once, whether it was pressed at the start of the wait or in the held frames at the end.
TEST_F(LoadingScreenTest, AKeyPressedWhileLoadingReachesTheNewScene) {
    for (const int pressed_at : {1, 30, 70, 78}) {
        engine.load_scene("here");
        engine.run_frame();
        SceneNode* node = engine.create_node("loading_obj");
        screen = node->add_script<loading_text>();
        engine.run_frame();
        screen->start_loading("there");
        int frame = 0;
        while (engine.active_scene_name() == "here" && frame < 600) {
            if (++frame == pressed_at) {
                input_service().key_down(Key::Enter);
                input_service().key_up(Key::Enter);
            }
            engine.run_frame();
        }
        ASSERT_EQ(engine.active_scene_name(), "there");
        ASSERT_LT(pressed_at, frame) << "the press came after the scene changed";
        auto* counter = engine.find_by_name("there_marker")->get_script<EnterCounter>();
        for (int i = 0; i < 3; ++i)
            engine.run_frame();
        EXPECT_EQ(counter->presses, 1) << "pressed on loading frame " << pressed_at;
    }
}

// The press that opens the loading screen is the old scene's: it is not carried into the new one.
TEST_F(LoadingScreenTest, ThePressThatStartsTheLoadStaysBehind) {
    struct LevelButton : Script {
        void every_frame() override {
            if (!input_service().went_down(Key::Enter) || !screen) return;
            screen->node().set_active(true);
            screen->start_loading("there");
            screen = nullptr;
        }
        loading_text* screen = nullptr;
    };
    // The button wakes before a screen that has shown before: the screen's frame work runs after
    // the press in the same frame.
    screen->node().set_active(false);
    auto* button = engine.create_node("level_button")->add_script<LevelButton>();
    SceneNode* second = engine.create_node("second_loading_obj");
    button->screen = second->add_script<loading_text>();
    engine.run_frame();
    second->set_active(false);
    engine.run_frame();
    input_service().key_down(Key::Enter);
    input_service().key_up(Key::Enter);
    for (int frame = 0; frame < 600 && engine.active_scene_name() == "here"; ++frame)
        engine.run_frame();
    ASSERT_EQ(engine.active_scene_name(), "there");
    auto* counter = engine.find_by_name("there_marker")->get_script<EnterCounter>();
    for (int i = 0; i < 3; ++i)
        engine.run_frame();
    EXPECT_EQ(counter->presses, 0);
}

// Without a loading screen a press ends with its frame, as before.
TEST_F(LoadingScreenTest, APressOutsideALoadEndsWithItsFrame) {
    engine.find_by_name("loading_obj")->set_active(false);
    engine.load_scene("there");
    engine.run_frame();
    auto* counter = engine.find_by_name("there_marker")->get_script<EnterCounter>();
    input_service().key_down(Key::Enter);
    for (int i = 0; i < 3; ++i)
        engine.run_frame();
    EXPECT_EQ(counter->presses, 1);
}

TEST_F(LoadingScreenTest, ShowsTheHeldPercentageAndBar) {
    screen->start_loading("there");
    int held = 0;
    bool saw_half = false;
    // The scene change destroys the screen, so the raw pointer must not be read after it. The Ref
    // turns false then and ends the loop first.
    Ref<loading_text> watched = screen;
    while (engine.active_scene_name() == "here") {
        engine.run_frame();
        if (!watched) break;  // the new scene took over
        // The bar shows the raw progress while the text shows the scaled one, so "50%" goes with a
        // fill of 0.45.
        if (screen->percentage_loaded->text == "50%") {
            saw_half = true;
            EXPECT_FLOAT_EQ(screen->loading_bar->fill_amount(), 0.45f);
        }
        if (screen->percentage_loaded->text == "99%") {
            ++held;
            EXPECT_FLOAT_EQ(screen->loading_bar->fill_amount(), 0.98f);
        }
        if (screen->loaded) {
            EXPECT_EQ(screen->percentage_loaded->text, "100%");
            EXPECT_FLOAT_EQ(screen->loading_bar->fill_amount(), 1.0f);
        }
    }
    // Proves that the halfway check inside the loop ran at all. The count after it also means
    // "99%" is shown on no frame outside the hold.
    EXPECT_TRUE(saw_half);
    EXPECT_EQ(held, loading_text::kHoldFrames);
}

TEST_F(LoadingScreenTest, DotsStepEveryEightFrames) {
    std::vector<std::string> seen;
    for (int i = 0; i < 8 * 3; ++i) {
        engine.run_frame();
        // Stores a text when it differs from the last one, so the vector counts steps and not
        // frames. The empty test comes first because back() on an empty vector is undefined.
        if (seen.empty() || seen.back() != screen->loading_string->text)
            seen.push_back(screen->loading_string->text);
    }
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(LoadingScreenTest, ReloadOfTheActiveSceneAndAnUnknownName) {
    screen->start_loading("nowhere");  // the engine says so; nothing else happens
    // 120 frames is twice the one-second wait, so a switch would have happened by now.
    for (int i = 0; i < 120; ++i)
        engine.run_frame();
    EXPECT_EQ(engine.active_scene_name(), "here");

    SceneNode* marker = engine.create_node("marker_of_this_run");
    (void)marker;
    screen = engine.find_by_name("loading_obj")->get_script<loading_text>();
    screen->start_loading_loaded();
    // The scene name is the same before and after a reload, so the loss of the marker node is what
    // proves that the scene was rebuilt.
    for (int i = 0; i < 200 && engine.find_by_name("marker_of_this_run"); ++i)
        engine.run_frame();
    EXPECT_EQ(engine.active_scene_name(), "here");
    EXPECT_EQ(engine.find_by_name("marker_of_this_run"), nullptr);
}

class preload_recorder : public Script {
public:
    // The table is built on first use and shared by all instances. It ties the message name
    // "LoadVelmoAds" to preload(), whose own name plays no part in the lookup.
    static const HandlerTable& handler_table() {
        static const HandlerTable table("preload_recorder",
                                        {handler<&preload_recorder::preload>("LoadVelmoAds")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    void preload() { ++preloads; }
    int preloads = 0;
};

// The owner shows the screen and starts the load in one go, before the screen's first frame: the
// ads are still asked to preload.
TEST_F(LoadingScreenTest, AScreenShownAndStartedAtOnceStillPreloadsTheAds) {
    SceneNode* host = engine.create_node("ads_host");
    host->set_tag("ads_obj");
    auto* ads = host->add_script<preload_recorder>();
    SceneNode* hidden = engine.create_node("hidden_loading_obj");
    // Hidden before the script is added, so the frame below passes without giving the screen its
    // first one.
    hidden->set_active(false);
    auto* later_screen = hidden->add_script<loading_text>();
    engine.run_frame();

    hidden->set_active(true);
    later_screen->start_loading("there");
    // No frame runs between showing, starting and this check, so the one request must come from
    // inside those two calls.
    EXPECT_EQ(ads->preloads, 1);
}

// The start-up bar over five seconds// The start-up bar over five seconds: "100%" once full, the
// go-on call on the first frame past.
class go_on_recorder : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("go_on_recorder",
                                        {handler<&go_on_recorder::now_start>("now_start")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    void now_start() {
        ++calls;
        at = engine().time().game_time;
    }
    int calls = 0;
    double at = 0;
};

TEST(FakeLoading, FillsOverItsTimeAndGoesOnOnce) {
    Engine engine{{.fixed_step = true}};
    SceneNode* node = engine.create_node("bar");
    auto* recorder = node->add_script<go_on_recorder>();
    auto* bar = node->create_child("fill")->add_script<Image>();
    auto* text = node->create_child("percent")->add_script<Text>();
    SceneNode* holder = engine.create_node("fake");
    // The holder stays hidden until its fields are set, and the start time is taken right after it
    // is shown.
    holder->set_active(false);
    auto* loading = holder->add_script<fake_loading>();
    loading->buttonToLoad = bar;
    loading->PercentageText = text;
    loading->preloadingscene_script = recorder;
    holder->set_active(true);
    const double started = engine.time().game_time;
    // Seven seconds leave two after the bar is full, so a repeated call would be counted.
    for (int i = 0; i < 60 * 7; ++i)
        engine.run_frame();
    EXPECT_EQ(recorder->calls, 1);
    EXPECT_GT(recorder->at - started, 5.0 - 1e-6);
    // The call may come up to two frames, about 0.033 s, after the five seconds; the lower limit
    // allows for rounding.
    EXPECT_LT(recorder->at - started, 5.0 + 2.0 / 60.0);
    EXPECT_EQ(text->text, "100%");
}

}  // namespace
}  // namespace vk
