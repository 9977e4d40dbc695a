// Every text of every menu and race panel, in every language and at a 4:3, a 16:9 and a 21:9
// screen, laid out with the window's own rule and font widths: no word is cut across lines, a
// text stays inside its box, and no two texts shown on one panel are drawn over each other.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "economy/weapons_upgrade.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/services/memory_pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text_layout.h"
#include "platform/font_widths.h"
#include "platform/fribidi_shaper.h"
#include "platform/pugixml_reader.h"
#include "race/game_starter.h"
#include "scenes/content/load_content.h"
#include "scenes/race_content_files.h"
#include "scenes/race_scene.h"
#include "state/game_data.h"
#include "state/language_changer_manager.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/engine/services/recording_services.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

// Both tests load a scene once per screen size and language, open its panels one by one and lay
// out each text they show with the real font widths. collect() checks a text by itself and against
// the pictures beside it, and adds the block it covers to a list; expect_apart() then compares the
// blocks of that list in pairs. Rectangles are compared in window coordinates, which is why the
// screen height is passed down through the calls. Screen size, run state and the saved language
// outlast a single pass, so each pass sets them before it loads.
constexpr glm::vec2 kScreens[] = {{800, 600}, {1280, 720}, {2560, 1080}};
constexpr int kLanguages = 5;
constexpr float kSlack = 0.01f;  // float rounding

// The content is read once and kept until the program ends, so a scene builder may hold a
// reference to it.
const RaceContent& shipped_content() {
    static const RaceContent content = race_content_from(load_content(VK_SOURCE_DATA_DIR));
    return content;
}

// What the scroll views above a node leave of the window; none when nothing clips.
std::optional<UiRect> clip_of(const SceneNode& node, float height) {
    // The walk starts at the parent, so a scroll view on the node itself does not clip it. Nested
    // views are intersected: spans of 0 to 400 and 300 to 700 leave 300 to 400. Views that do not
    // meet give a rectangle with no area, which the caller has to test for.
    std::optional<UiRect> clip;
    for (const SceneNode* above = node.parent(); above; above = above->parent()) {
        const ScrollRect* scroll = above->get_script<ScrollRect>();
        if (!scroll || !scroll->enabled() || !scroll->clip_content) continue;
        const UiRect view = ui_rect_to_window(ui_screen_rect_of(*above), height);
        clip = clip ? UiRect{glm::max(clip->min, view.min), glm::min(clip->max, view.max)} : view;
    }
    return clip;
}

// The shared part must be more than one pixel both across and down. Spans 10 to 50 and 48 to 90
// share 2 and count; 10 to 50 and 49.5 to 90 share 0.5 and do not. Spans that are apart give a
// negative number.
bool overlap(const UiRect& a, const UiRect& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 1.0f &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 1.0f;
}

// The position is a byte offset between two characters. In "PLAY NOW", 4 and 5 are edges, on
// either side of the space, and 6 is not. The test for 0 comes first because the later ones read
// the byte before the position.
bool word_edge(const std::string& text, size_t at) {
    return at == 0 || at >= text.size() || text[at] == ' ' || text[at] == '\n' ||
           text[at - 1] == ' ' || text[at - 1] == '\n';
}

// One text as the overlap check sees it: the block is the part its lines cover in the window,
// already cut to the scroll views above it.
struct Shown {
    std::string name;
    std::string text;
    UiRect block;
};

// The texts one panel shows now, each checked on its own; panels inside it are left to their
// own turn.
void collect(const SceneNode& node, const SceneNode& panel, float height, const GlyphWidths& widths,
             const std::string& where, std::vector<Shown>& shown) {
    // An inactive node ends the walk for its whole subtree.
    if (!node.active_in_hierarchy()) return;
    // The first half of the condition lets the walk enter the panel it was started on.
    if (&node != &panel && node.get_script<ModalPanel>()) return;
    for (const Text* text : node.get_scripts<Text>()) {
        if (!text->visible() || text->text.empty() || text->color.a <= 0.0f) continue;
        const LaidOutText laid = lay_out_text_on_node(*text, height, widths);
        if (laid.layout.pixels < 1.0f || !laid.rect.has_area()) continue;
        const std::string what = where + " " + node.name() + " \"" + text->text + "\"";
        for (const TextLine& line : laid.layout.lines) {
            EXPECT_TRUE(word_edge(text->text, line.begin) && word_edge(text->text, line.end))
                << what << ": a line breaks inside a word";
        }
        const glm::vec2 size = laid.layout.size();
        // The box is checked only for text laid out above the smallest size. The height is checked
        // only when there is more than one line.
        if (laid.layout.pixels > kSmallestLaidOutPixels) {
            EXPECT_LE(size.x, laid.rect.size().x + kSlack) << what << ": wider than its box";
            if (laid.layout.lines.size() > 1) {
                EXPECT_LE(size.y, laid.rect.size().y + kSlack) << what << ": taller than its box";
            }
        }
        // Overlap is judged by the block the lines cover, not by the text's box, so two boxes may
        // cross as long as their words do not.
        UiRect block = laid.placed.block;
        if (const std::optional<UiRect> clip = clip_of(node, height)) {
            // Without this cut, a row scrolled out of its list would count as drawn over whatever
            // lies beyond the list's edge.
            block = {glm::max(block.min, clip->min), glm::min(block.max, clip->max)};
            if (!block.has_area()) continue;  // scrolled out of its view
        }
        // A bar or a picture beside a text (on the same parent) is not to be written over.
        if (const SceneNode* parent = node.parent()) {
            for (size_t i = 0; i < parent->child_count(); ++i) {
                const SceneNode& beside = *parent->child(i);
                if (&beside == &node || !beside.active_in_hierarchy()) continue;
                const Image* image = beside.get_script<Image>();
                if (!image || !image->visible() || image->color.a <= 0.0f) continue;
                // Buttons are checked by their captions, and a panel's backdrop lies under all.
                if (beside.get_script<Button>() || beside.get_script<ModalPanel>()) continue;
                // A plate the whole text sits on is its backdrop (the timer's), not a neighbour.
                const UiRect drawn = ui_rect_to_window(ui_screen_rect_of(beside), height);
                // A plate from 100 to 300 around a text from 120 to 280 is a backdrop if it also
                // encloses it in height. A picture that ends at 200 covers part of the text and
                // fails.
                const bool backdrop = glm::all(glm::lessThanEqual(drawn.min, block.min)) &&
                                      glm::all(glm::greaterThanEqual(drawn.max, block.max));
                EXPECT_FALSE(overlap(block, drawn) && !backdrop)
                    << what << " is drawn over " << beside.name();
            }
        }
        shown.push_back({node.name(), text->text, block});
    }
    // The same panel is passed on, so a ModalPanel further down still stops the walk.
    for (size_t i = 0; i < node.child_count(); ++i)
        collect(*node.child(i), panel, height, widths, where, shown);
}

// Two copies of one text in one place draw as one.
bool same_look(const Shown& a, const Shown& b) {
    return a.text == b.text &&
           glm::all(glm::lessThan(glm::abs(a.block.min - b.block.min), glm::vec2(1.0f))) &&
           glm::all(glm::lessThan(glm::abs(a.block.max - b.block.max), glm::vec2(1.0f)));
}

// Starting j after i compares each pair once and no text with itself: three texts give the pairs
// 0-1, 0-2 and 1-2.
void expect_apart(const std::vector<Shown>& shown, const std::string& where) {
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlap(shown[i].block, shown[j].block) && !same_look(shown[i], shown[j]))
                << where << ": " << shown[i].name << " \"" << shown[i].text << "\" is drawn over "
                << shown[j].name << " \"" << shown[j].text << "\"";
}

struct MenuTexts : ::testing::Test {
    MenuTexts() {
        std::string why;
        // The pointer stays null when the fonts cannot be loaded. Each test asserts it first,
        // because check_shown() dereferences it.
        widths = FontWidths::load(&why);
        engine.services().prefs = &prefs;
        engine.services().platform = &platform;
        engine.services().xml = &xml;
        engine.services().shaper = &shaper;
    }
    // The screen size is static in Canvas and outlives the fixture; without this, the next test in
    // the program would start at the last size used here.
    ~MenuTexts() override { Canvas::set_screen_size(Canvas::kDefaultResolution); }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.run_frame();
    }

    // The number is saved before the manager is told of the change. With no manager yet, saving is
    // all this does, and a later call has to pass the change on.
    void use_language(int number) {
        prefs.set_int(keys::language_selected, number);
        if (Language_Changer_Manager* manager = Language_Changer_Manager::Instance())
            manager->language_has_been_changed();
    }

    void check_shown(SceneNode& panel, const std::string& where, float height) {
        frames(2);
        std::vector<Shown> shown;
        collect(panel, panel, height, *widths, where, shown);
        // What the canvas draws after the panel lies over it (the coin balance in the corner).
        const SceneNode* below = &panel;
        // This climbs to the canvas's direct child that holds the panel. When the panel is itself
        // a top-level canvas, there is no canvas above it and the step below is skipped.
        while (below->parent() && !below->parent()->get_script<Canvas>())
            below = below->parent();
        if (const SceneNode* canvas = below->parent()) {
            bool after = false;
            for (size_t i = 0; i < canvas->child_count(); ++i) {
                SceneNode& part = *canvas->child(i);
                // Children are taken in drawing order, and the flag is set after the panel's own
                // branch has gone by. With children hud, garage and coins and the garage open,
                // only coins is added. Other modal panels are left out, as they get their own
                // turn.
                if (after && !part.get_script<ModalPanel>())
                    collect(part, part, height, *widths, where, shown);
                after = after || &part == below;
            }
        }
        expect_apart(shown, where);
    }

    // Opens each panel of the scene in turn, over the ones it sits in, and checks what it shows;
    // then each car's card where a panel has one per car.
    // Last, the canvases with no panel open: the HUD.
    void check_scene(const std::string& where, float height) {
        // The list is complete before any panel is opened, and closed panels are in it because
        // nodes_with() does not look at the active state.
        std::vector<SceneNode*> panels;
        Scene& scene = engine.active_scene();
        for (size_t i = 0; i < scene.root_count(); ++i)
            nodes_with<ModalPanel>(*scene.root(i), panels);
        for (SceneNode* panel : panels) {
            const std::vector<std::pair<SceneNode*, bool>> was = open_up_to(panel);
            const std::string at = where + " " + panel->name();
            check_shown(*panel, at, height);
            // The cards are checked while the panel is still open, because collect() skips
            // inactive nodes.
            check_cards(*panel, at, height);
            // Putting the states back keeps one panel from staying open over the next, and leaves
            // the canvases as they were for the HUD check.
            for (auto& [node, active] : was)
                node->set_active(active);
        }
        frames(1);
        check_canvases(where, height);
    }

    // Since collect() stops at modal panels, this covers the texts that sit directly on a canvas.
    // A canvas that is inactive is passed over.
    void check_canvases(const std::string& where, float height) {
        std::vector<SceneNode*> canvases;
        Scene& scene = engine.active_scene();
        for (size_t i = 0; i < scene.root_count(); ++i)
            nodes_with<Canvas>(*scene.root(i), canvases);
        for (SceneNode* canvas : canvases)
            if (canvas->active_in_hierarchy())
                check_shown(*canvas, where + " " + canvas->name(), height);
    }

    // A node shows only when all its ancestors are active, so the whole chain up to the root is
    // switched on. Each node's own state is noted before it is changed, and the caller restores it
    // from the returned list.
    std::vector<std::pair<SceneNode*, bool>> open_up_to(SceneNode* node) {
        std::vector<std::pair<SceneNode*, bool>> was;
        for (SceneNode* at = node; at; at = at->parent()) {
            was.emplace_back(at, at->active_self());
            at->set_active(true);
        }
        return was;
    }

    template <typename T>
    static void nodes_with(SceneNode& node, std::vector<SceneNode*>& found) {
        // The search goes on below a match, so a panel inside another panel is found too.
        if (node.get_script<T>()) found.push_back(&node);
        for (size_t i = 0; i < node.child_count(); ++i)
            nodes_with<T>(*node.child(i), found);
    }

    // The garage and the upgrade panel show one car's card at a time: each in turn.
    void check_cards(SceneNode& panel, const std::string& where, float height) {
        if (SceneNode* next = panel.find_child("next_button")) {
            // One click per garage car, with a check after each; the card shown on opening was
            // already checked by check_scene().
            for (size_t car = 1; car <= shipped_content().garage_cars.size(); ++car) {
                next->get_script<Button>()->click();
                check_shown(panel, where + " after " + std::to_string(car) + " x next", height);
            }
        }
        if (auto* upgrades = panel.get_script<weapons_upgrade>()) {
            for (Ref<SceneNode>& card : upgrades->guns) {
                if (!card) continue;
                // All other cards are switched off first. Two cards open at once would put their
                // texts in the same place and be reported as overlapping.
                for (Ref<SceneNode>& other : upgrades->guns)
                    if (other) other->set_active(false);
                card->set_active(true);
                check_shown(panel, where + " with " + card->name(), height);
                card->set_active(false);
            }
        }
    }

    // The services keep the addresses of these members, so the engine is declared last and goes
    // first.
    MemoryPrefStore prefs;
    testing::FakePlatform platform;
    PugiXmlReader xml{VK_SOURCE_DATA_DIR};
    FribidiShaper shaper;
    std::unique_ptr<FontWidths> widths;
    Engine engine{{.fixed_step = true}};
};

TEST_F(MenuTexts, EveryMenuTextFitsItsBoxInEveryLanguageAndScreen) {
    ASSERT_TRUE(widths) << "the DejaVu fonts are missing (install fonts-dejavu-core)";
    const RaceContent& content = shipped_content();
    engine.register_scene("main_menu",
                          [&content](Scene& scene) { build_main_menu_scene(scene, content); });
    // Seven digits make the coin balance a long text, which puts its box and its neighbours to the
    // test.
    prefs.set_int(keys::total_coins, 1234567);
    for (const glm::vec2 screen : kScreens) {
        Canvas::set_screen_size(screen);
        for (int language = 1; language <= kLanguages; ++language) {
            // On the first pass there may be no manager to tell, so this makes sure the number is
            // saved before the scene is built. The second call, after the load, makes the manager
            // of the running scene take the language up.
            use_language(language);
            engine.load_scene("main_menu");
            frames(3);
            use_language(language);
            std::ostringstream where;
            where << "language " << language << " at " << screen.x << "x" << screen.y;
            check_scene(where.str(), screen.y);
        }
    }
}

TEST_F(MenuTexts, EveryRaceTextFitsItsBoxInEveryLanguageAndScreen) {
    ASSERT_TRUE(widths) << "the DejaVu fonts are missing (install fonts-dejavu-core)";
    // The scene builders hold a reference to this local, so the scenes may be loaded only while
    // this test body runs.
    const RaceContent content = small_race_content();
    engine.register_scene("2", [&content](Scene& scene) { build_race_scene(scene, content); });
    engine.register_scene("main_menu",
                          [&content](Scene& scene) { build_main_menu_scene(scene, content); });
    for (const glm::vec2 screen : kScreens) {
        Canvas::set_screen_size(screen);
        for (int language = 1; language <= kLanguages; ++language) {
            use_language(language);
            // Level and mode are set on every pass, because the pass before ends by resetting the
            // run state.
            run_state().level_no = 1;
            game_data::get_Instance()->mode_is = 1;
            engine.load_scene("2");
            frames(3);
            use_language(language);
            std::ostringstream where;
            where << "race, language " << language << " at " << screen.x << "x" << screen.y;
            check_scene(where.str(), screen.y);

            // And the HUD once the countdown is over and the car drives.
            engine.load_scene("2");
            frames(3);
            SceneNode* starter = engine.find_with_tag("gamestarter");
            ASSERT_NE(starter, nullptr);
            starter->get_script<game_starter>()->start_the_game();
            // The guard ends the wait after 600 frames, so a race that never begins fails the
            // expectation below and does not hang the test.
            for (int guard = 0; !run_state().is_Race_Begin && guard < 600; ++guard)
                frames(1);
            EXPECT_TRUE(run_state().is_Race_Begin);
            frames(30);
            check_canvases(where.str() + " racing", screen.y);
            // The run state is shared between passes. A race flag left set would end the next
            // pass's wait at once, before its own countdown.
            run_state().reset();
        }
    }
}

}  // namespace
}  // namespace vk
