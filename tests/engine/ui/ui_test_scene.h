// A canvas on a 1280×720 screen (one canvas unit per pixel) and helpers that place UI boxes by
// their bottom-left corner, so the tests read in screen pixels.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_raycast.h"

namespace vk::testing {

// Handlers of every argument kind, writing what they were called with.
class Receiver : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table(
            "Receiver",
            {handler<&Receiver::poke>("poke"), handler<&Receiver::take_int>("take_int"),
             handler<&Receiver::take_float>("take_float"),
             handler<&Receiver::take_bool>("take_bool"), handler<&Receiver::take_text>("take_text"),
             handler<&Receiver::take_node>("take_node")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    void poke() { calls.push_back("poke"); }
    void take_int(int value) { calls.push_back("int " + std::to_string(value)); }
    void take_float(float value) { calls.push_back("float " + std::to_string(value)); }
    void take_bool(bool value) { calls.push_back(value ? "bool true" : "bool false"); }
    void take_text(std::string value) { calls.push_back("text " + value); }
    void take_node(SceneNode* value) {
        calls.push_back("node " + (value ? value->name() : "none"));
    }

    std::vector<std::string> calls;
};

struct UiScene : ::testing::Test {
    Engine engine{{.fixed_step = true}};
    SceneNode* canvas_node = nullptr;
    Canvas* canvas = nullptr;
    Receiver* receiver = nullptr;

    // Built in the constructor, so a fixture's own members can already place boxes on it.
    UiScene() {
        Log::clear();
        Canvas::set_screen_size(Canvas::kDefaultResolution);
        make_canvas();
    }
    ~UiScene() override { Canvas::set_screen_size(Canvas::kDefaultResolution); }

    // A fresh canvas and receiver (the old ones stay until destroyed).
    void make_canvas() {
        canvas_node = engine.create_node("canvas");
        canvas = canvas_node->add_script<Canvas>();
        receiver = engine.create_node("receiver")->add_script<Receiver>();
    }

    // A node whose rect has this bottom-left corner and size inside its parent's rect.
    static SceneNode* box(SceneNode* parent, std::string name, glm::vec2 bottom_left,
                          glm::vec2 size) {
        SceneNode* node = parent->create_child(std::move(name));
        auto* rect = node->add_script<RectTransform>();
        rect->anchor_min = rect->anchor_max = rect->pivot = glm::vec2(0.0f);
        rect->anchored_position = bottom_left;
        rect->size_delta = size;
        return node;
    }
    static SceneNode* image_box(SceneNode* parent, std::string name, glm::vec2 bottom_left,
                                glm::vec2 size) {
        SceneNode* node = box(parent, std::move(name), bottom_left, size);
        node->add_script<Image>();
        return node;
    }
    static Button* button_box(SceneNode* parent, std::string name, glm::vec2 bottom_left,
                              glm::vec2 size) {
        return image_box(parent, std::move(name), bottom_left, size)->add_script<Button>();
    }

    // A press and release by the mouse at one point.
    static void tap(glm::vec2 point) {
        ui_input().pointer_down(UiInput::kMousePointer, point);
        ui_input().pointer_up(UiInput::kMousePointer, point);
    }

    bool logged_error_containing(std::string_view part) const {
        for (const LogLine& line : Log::lines())
            if (line.level == LogLevel::Error && line.text.find(part) != std::string::npos)
                return true;
        return false;
    }
};

inline void expect_rect(const UiRect& rect, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(rect.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(rect.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(rect.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(rect.max.y, max.y, 1e-3f) << what;
}

}  // namespace vk::testing
