// The race HUD for the player in front of it: the start prompt names the key a desktop player
// presses and turns into "TAP TO START" once a finger touches the screen; the speedometer shows
// the car's speed in whole km/h.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

struct RaceHudTest : RaceFixture {
    std::string text_of(const char* name) {
        SceneNode* node = engine.find_by_name(name);
        Text* text = node ? node->get_script<Text>() : nullptr;
        return text ? text->text : "(no " + std::string(name) + ")";
    }
};

TEST_F(RaceHudTest, TheStartPromptFollowsTheInputSeen) {
    load_race(1);
    EXPECT_EQ(text_of("start_button_label"), "PRESS ENTER");
    ui_input().pointer_down(UiInput::kMousePointer, {10, 10});
    ui_input().pointer_up(UiInput::kMousePointer, {10, 10});
    frames(2);
    EXPECT_EQ(text_of("start_button_label"), "PRESS ENTER") << "a mouse is no touch screen";
    ui_input().pointer_down(1, {10, 10});
    ui_input().pointer_up(1, {10, 10});
    frames(2);
    EXPECT_EQ(text_of("start_button_label"), "TAP TO START");
}

TEST_F(RaceHudTest, TheSpeedometerShowsWholeKilometresAnHour) {
    load_race(1);
    start_race();
    EXPECT_TRUE(shown("speed_panel"));
    player_car()->node().get_script<RigidBody>()->set_velocity({0, 0, 20});
    frames(1);
    const long expected = std::lround(player_car()->speed());
    EXPECT_GT(expected, 0);
    EXPECT_EQ(text_of("speed_value"), std::to_string(expected) + " km/h");
    // One text, centred on its pill: the number and the unit stay together in the middle.
    const Text* speed = engine.find_by_name("speed_value")->get_script<Text>();
    EXPECT_EQ(speed->alignment, TextAlign::MiddleCenter);
    EXPECT_NEAR(ui_screen_rect_of(speed->node()).center().x,
                ui_screen_rect_of(*engine.find_by_name("speed_panel")).center().x, 0.5f);
}

// Every value the HUD shows while racing has a dark, nearly opaque pill under it: the snow's
// white-out and the canyon's pink are behind the HUD, and a rim alone does not carry gold there.
TEST_F(RaceHudTest, EveryHudValueSitsOnADarkPill) {
    load_race(1);
    start_race();
    gui()->Show_XP();
    frames(1);
    std::vector<Image*> images;
    engine.find_by_name("hud")->get_scripts_in_children<Image>(images);
    auto dark_under = [&](const SceneNode& text) {
        const glm::vec2 centre = ui_screen_rect_of(text).center();
        for (const Image* image : images) {
            const Color c = image->color;
            const float light = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            if (image->node().active_in_hierarchy() && c.a >= 0.8f && light < 0.1f &&
                ui_screen_rect_of(image->node()).contains(centre))
                return true;
        }
        return false;
    };
    for (const char* name : {"level_label", "level_no_text", "coins_label", "coins_value",
                             "speed_value", "xp_label", "XP_points"}) {
        SceneNode* node = engine.find_by_name(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_TRUE(node->active_in_hierarchy()) << name;
        EXPECT_TRUE(dark_under(*node)) << name << " has no dark pill under it";
    }
    // The air-time award's texts fill their own panel.
    const Color air = gui()->AirTime_Panel->get_script<Image>()->color;
    EXPECT_GE(air.a, 0.8f);
    EXPECT_LT(0.2126f * air.r + 0.7152f * air.g + 0.0722f * air.b, 0.1f);
}

// Over snow or a bright sky the loose texts keep a dark rim; captions on buttons have their
// button behind them, and the dark ink of a badge its gold.
TEST_F(RaceHudTest, LooseHudTextsHaveARim) {
    load_race(1);
    auto rim_of = [&](const char* name) {
        SceneNode* node = engine.find_by_name(name);
        return node && node->get_script<Text>() ? node->get_script<Text>()->outline.a : -1.0f;
    };
    EXPECT_EQ(rim_of("start_button_label"), 0.0f);
    start_race();
    for (const char* name : {"timerText", "level_label", "coins_value", "speed_value"})
        EXPECT_GT(rim_of(name), 0.5f) << name;
    std::vector<Text*> texts;
    const Scene& scene = engine.active_scene();
    for (size_t i = 0; i < scene.root_count(); ++i)
        scene.root(i)->get_scripts_in_children<Text>(texts, true);
    int badges = 0;
    for (Text* text : texts)
        if (text->node().name() == "new_best_text") {
            ++badges;
            EXPECT_EQ(text->outline.a, 0.0f) << "the badge's dark ink on its gold";
        }
    EXPECT_EQ(badges, 1);
}

}  // namespace
}  // namespace vk
