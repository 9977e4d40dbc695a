// The level lists as the main menu builds them: locks, the current level, missing level files,
// the frame-counted glide, the probe-driven pull on 2D boxes and its restoring, the vertical
// bounds, the paged list and the group locks.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/node_position_2d.h"
#include "engine/physics2d/physics_world_2d.h"
#include "engine/physics2d/rigid_body_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "menus/level_list_rules.h"
#include "menus/level_selection_controller.h"
#include "menus/level_selection_glide.h"
#include "menus/level_selection_locking.h"
#include "menus/level_selection_pull.h"
#include "menus/mission_sel_locking.h"
#include "menus/scroll_rect_snap_vertical.h"
#include "scenes/level_lists.h"
#include "scenes/race_content.h"
#include "state/game_data.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

// Builds the level lists in a small scene of their own, with a menu whose handlers do nothing, and
// checks what the lists show and how they move. The LevelLists_ fixture's scene builder fills
// `lists`; a test then writes saved keys, switches a list on through open_list and reads the
// result back from node names and script fields. Keys and mode have to be in place before the
// switch-on, because the lock looks are settled right there, while the glide, the pull and the
// centring need frames to run. A few tests skip the fixture and wire a single script by hand in an
// engine of their own.
class MenuStub : public Script {
public:
    static const HandlerTable& handler_table() {
        // The names given here are what a handler is looked up by, so they must keep matching the
        // names the list's buttons are wired to; the table is static and is built on the first
        // call.
        static const HandlerTable table("MenuStub",
                                        {handler<&MenuStub::level_btn_pressed>("level_btn_pressed"),
                                         handler<&MenuStub::back_of_level_selection_pressed>(
                                             "back_of_level_selection_pressed")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    void level_btn_pressed(SceneNode*) {}
    void back_of_level_selection_pressed() {}
};

// Every list has levels 1 to `files` on disk.
RaceContent content_with(int files) {
    // Modes and levels both count from 1, so each list gets one slot more than it has files and
    // slot 0 stays empty. With `files` at 3 there are four slots, and 1 to 3 hold a builder. A
    // builder that does nothing is enough, since a level counts as present by having one.
    RaceContent content;
    for (int mode = 1; mode <= 3; ++mode) {
        content.levels[mode].resize(static_cast<size_t>(files) + 1);
        for (int i = 1; i <= files; ++i)
            content.levels[mode][i].build = [](SceneNode&) {};
    }
    return content;
}

struct LevelLists_ : ::testing::Test {
    // Declared ahead of `lists`, and both exist before the constructor body hands the engine a
    // builder that captures `this`.
    Engine engine{{.fixed_step = true}};
    LevelLists lists;

    // The default of 27 gives each level a file; a derived fixture passes fewer to leave levels
    // without one.
    explicit LevelLists_(int files = 27) {
        Canvas::set_screen_size(Canvas::kDefaultResolution);
        engine.register_scene("menu", [this, files](Scene& scene) {
            // Without this the buttons' rigid bodies could fall, and the positions measured by the
            // tests would drift.
            scene.physics2d().set_gravity({0, 0});
            SceneNode* canvas = scene.create_node("canvas");
            canvas->add_script<Canvas>();
            auto* menu = scene.create_node("menu")->add_script<MenuStub>();
            // Runs again on each load of "menu", so after a reload `lists` points at the new nodes
            // and any script pointer taken earlier is stale.
            lists = build_level_lists(canvas, content_with(files), menu);
        });
        engine.load_scene("menu");
        engine.run_frame();
        game_data::get_Instance()->mode_is = 1;
    }
    // game_data is one shared instance that outlives the fixture, so a mode of 2 or 3 left behind
    // would leak into the next test.
    ~LevelLists_() override { game_data::get_Instance()->mode_is = 1; }

    PrefStore& prefs() { return engine.prefs(); }
    SceneNode* find(const std::string& name) { return engine.find_by_name(name); }
    // Tells whether a node can be found while active; nodes under a hidden list are reached by a
    // path from the list instead.
    bool shown(const std::string& name) { return find(name) != nullptr; }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.run_frame();
    }
    // "o" open, "c" current, "l" locked, per level of the list.
    std::string looks(const std::string& list) {
        // A level must show exactly one of its three looks. Two at once, such as a lock over an
        // open button, or none at all gives '?', which matches no expected string. The list has to
        // be switched on when this is called.
        std::string out;
        for (int i = 1; i <= 27; ++i) {
            const std::string slot = list + "_level_" + std::to_string(i);
            const bool lock = shown(list + "_lock_" + std::to_string(i));
            const bool open = shown(slot + "_open"), current = shown(slot + "_current");
            out += lock && !open && !current   ? 'l'
                   : !lock && open && !current ? 'o'
                   : !lock && current && !open ? 'c'
                                               : '?';
        }
        return out;
    }
    void open_list(SceneNode* list, int mode) {
        // The mode goes in first: switching the list on is when it picks the saved key to read,
        // and callers look at the result without running a frame.
        game_data::get_Instance()->mode_is = mode;
        list->set_active(true);
    }
};

std::string repeat(char c, int n) {
    return std::string(static_cast<size_t>(n), c);
}

TEST_F(LevelLists_, LockDisplayFollowsTheModesKey) {
    // Key n means levels 1 to n-1 are open, n is current and the rest are locked: 5 gives four
    // 'o', one 'c' and 22 'l'. The two keys differ in each row, so a list that read the other
    // mode's key would show up in most of them. The last row holds the lowest int, where
    // subtracting before clamping to 1 would overflow.
    const struct {
        int mode;
        int normal_key, ramp_key;
        std::string list, expected;
    } cases[] = {
        {1, 1, 9, "simple", "c" + repeat('l', 26)},  // a fresh install
        {1, 5, 9, "simple", "oooo" + std::string("c") + repeat('l', 22)},
        {1, 28, 9, "simple", repeat('o', 27)},  // finished: none current
        {1, 27, 9, "simple", repeat('o', 26) + "c"},
        {2, 1, 3, "ramp", "ooc" + repeat('l', 24)},   // the ramp list reads its own key
        {1, -5, 9, "simple", "c" + repeat('l', 26)},  // below 1 reads as 1: level 1 stays open
        {1, 0, 9, "simple", "c" + repeat('l', 26)},
        {2, 1, -2147483647 - 1, "ramp", "c" + repeat('l', 26)},
    };
    for (const auto& c : cases) {
        prefs().set_int(keys::levels_unlocked, c.normal_key);
        prefs().set_int(keys::levels_rampmode_unlocked, c.ramp_key);
        SceneNode* list = c.mode == 1 ? lists.simple : lists.ramp;
        open_list(list, c.mode);
        EXPECT_EQ(looks(c.list), c.expected) << c.list << " " << c.normal_key;
        // Hiding the list makes the next row's set_active(true) a real switch-on; left active, it
        // would not read its keys again.
        list->set_active(false);
    }
}

TEST_F(LevelLists_, AModeOutsideTheListsKeepsTheNumberItHad) {
    prefs().set_int(keys::levels_unlocked, 4);
    open_list(lists.simple, 1);
    lists.simple->set_active(false);
    // The saved key moves on to 9 while the list's own number is 4, so a mode wrongly treated as a
    // list would show eight open levels instead of three.
    prefs().set_int(keys::levels_unlocked, 9);
    for (int mode : {0, 4, -1}) {
        open_list(lists.simple, mode);
        EXPECT_EQ(lists.simple->get_script<level_selection_locking>()->levels_unlocked, 4) << mode;
        EXPECT_EQ(looks("simple"), "oooc" + repeat('l', 23)) << mode;
        lists.simple->set_active(false);
    }
}

TEST_F(LevelLists_, TheButtonsShowTheSavedStars) {
    // The string is indexed by level number, so character 0 belongs to no level and level 1 reads
    // character 1.
    std::string stars(61, '0');
    stars[1] = '3';
    stars[2] = '1';
    stars[3] = 'x';  // not a digit: no stars
    prefs().set_string(keys::stars_value1, stars);
    // Builds the lists afresh with the star string already saved, and refills `lists` with the new
    // nodes.
    engine.load_scene("menu");
    engine.run_frame();
    // With 28 no level is current, so levels 1 to 3 all wear the open look, whose star text is
    // read below. On a fresh key level 1 would be current and its "_open" node hidden.
    prefs().set_int(keys::levels_unlocked, 28);
    open_list(lists.simple, 1);
    const auto stars_text = [&](int level) {
        return find("simple_level_" + std::to_string(level) + "_open_stars")
            ->get_script<Text>()
            ->text;
    };
    EXPECT_EQ(stars_text(1), "\u25C6\u25C6\u25C6");
    EXPECT_EQ(stars_text(2), "\u25C6\u25C7\u25C7");
    EXPECT_EQ(stars_text(3), "\u25C7\u25C7\u25C7");
    EXPECT_EQ(stars_of_level("09", 5), 0);  // past the string's end
}

// The test framework creates fixtures through a default constructor, so the file count has to be
// fixed in a derived type.
struct LevelListsWithThreeFiles : LevelLists_ {
    LevelListsWithThreeFiles() : LevelLists_(3) {}
};

TEST_F(LevelListsWithThreeFiles, LevelsWithoutAFileShowLocked) {
    // The key alone would open levels 1 to 4 and make 5 current; with files for 1 to 3 only, 4 and
    // 5 fall back to locked and no level is current.
    prefs().set_int(keys::levels_unlocked, 5);
    open_list(lists.simple, 1);
    frames(30);
    EXPECT_EQ(looks("simple"), "ooo" + repeat('l', 24));
    // Level 5's box is out of the world with its hidden button: the pull stops at once.
    EXPECT_FALSE(lists.simple->get_script<levelSelection_Scroll>()->start);
    // After 30 frames the content is still at its start, so the pull gave up without taking a
    // step.
    EXPECT_EQ(find("simple_list_content")->get_script<RectTransform>()->anchored_position.x, 0.0f);
    EXPECT_FALSE(shown("simple_level_4"));
}

TEST_F(LevelLists_, TheGlideEndsNinetyFivePercentOfTheWayOnItsTwentiethFrame) {
    prefs().set_int(keys::levels_rampmode_unlocked, 4);
    // Measured while the list is still hidden, hence the path lookup from the list node; this is
    // the point the content must return to at the end.
    const float start_x =
        world_position_2d(*lists.ramp->find("ramp_list_view/ramp_list_content")).x;
    open_list(lists.ramp, 2);
    auto* glide = lists.ramp->get_script<LevelSelectionScroll>();
    frames(2);  // prepared at the end of the first frame, its first step in the second
    ASSERT_TRUE(glide->start);
    // Level 4 sits three buttons of 180 past level 1, so the full way is 540.
    EXPECT_FLOAT_EQ(glide->distance, 3 * 180.0f);
    frames(18);  // steps 2 to 19: 0.10 … 0.95
    EXPECT_TRUE(glide->start);
    EXPECT_NEAR(world_position_2d(*lists.ramp->find("ramp_list_view/ramp_list_content")).x,
                start_x - 0.95f * 540.0f, 1e-2f);
    // The twentieth step takes the factor past 1, which ends the glide without placing the content
    // again. It rests at 0.95 of 540, which is 513, and the last 27 are left uncovered.
    frames(1);
    EXPECT_FALSE(glide->start);
    EXPECT_GT(glide->time_Fac, 1.0f);
    EXPECT_NEAR(world_position_2d(*lists.ramp->find("ramp_list_view/ramp_list_content")).x,
                start_x - 0.95f * 540.0f, 1e-2f);
    // Hidden, the content is back where it was.
    lists.ramp->set_active(false);
    EXPECT_NEAR(world_position_2d(*lists.ramp->find("ramp_list_view/ramp_list_content")).x, start_x,
                1e-3f);
}

TEST_F(LevelLists_, AFinishedListGlidesToLevelOneAndADragStopsTheGlide) {
    prefs().set_int(keys::levels_rampmode_unlocked, 28);
    open_list(lists.ramp, 2);
    auto* glide = lists.ramp->get_script<LevelSelectionScroll>();
    frames(2);
    // 28 is past the last level, so the target falls back to level 1, and (1 - 1) * 180 leaves no
    // distance to cover.
    EXPECT_EQ(glide->UnLocked_Level, 1);
    EXPECT_FLOAT_EQ(glide->distance, 0.0f);
    // Two frames in, the glide is well short of the twenty that would end it, so the stop comes
    // from the drag.
    glide->StartDrag();
    EXPECT_FALSE(glide->start);
}

TEST_F(LevelLists_, ThePullStopsWhereTheCurrentBoxMeetsTheProbeAndPutsEveryBoxBack) {
    // The two keys differ so that the number the pull picks up in mode 2 shows which of them it
    // read: 5 from the normal list, 1 from the ramp list.
    prefs().set_int(keys::levels_unlocked, 5);
    prefs().set_int(keys::levels_rampmode_unlocked, 1);
    auto* pull = lists.simple->get_script<levelSelection_Scroll>();
    open_list(lists.simple, 2);  // the pull reads the normal list's key in every mode
    EXPECT_EQ(pull->unlocked_level_number, 5);
    lists.simple->set_active(false);
    open_list(lists.simple, 1);
    frames(1);
    // The open levels before the current one lose body and box, so they cannot meet the probe
    // ahead of level 5.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(find("simple_level_" + std::to_string(i))->get_script<RigidBody2D>(), nullptr);
        EXPECT_EQ(find("simple_level_" + std::to_string(i))->get_script<BoxCollider2D>(), nullptr);
    }
    SceneNode* current = find("simple_level_5");
    ASSERT_NE(current->get_script<BoxCollider2D>(), nullptr);
    int pulled = 0;
    // The cap turns a pull that does not stop into a failed check below instead of an endless
    // loop.
    while (pull->start && pulled < 2000) {
        frames(1);
        ++pulled;
    }
    EXPECT_FALSE(pull->start);
    EXPECT_FLOAT_EQ(pull->speed, 10.0f);
    // The current button keeps its box until the pull has stopped, as the distance is measured
    // from it, and loses it by the end of the next frame.
    frames(1);
    EXPECT_EQ(current->get_script<BoxCollider2D>(), nullptr);
    // Level 5's left edge met the probe at the centre: its centre is half a button right of it.
    const float centre_x = world_position_2d(*find("simple_list_centre")).x;
    // It is measured before each step, so it stops within one step (about 10 pixels) of that.
    const float offset = world_position_2d(*current).x - centre_x;
    // 75 is half of the button's 150 width. The lower bound leaves 15 for the last step, a little
    // more than the 10 or so a step covers.
    EXPECT_LE(offset, 75.0f + 2.0f + 0.01f);
    EXPECT_GT(offset, 75.0f + 2.0f - 15.0f);

    lists.simple->set_active(false);
    for (int i = 1; i <= 5; ++i) {  // the open ones; the locked ones never lost theirs
        // The list is hidden by now, so the button is reached by its path.
        SceneNode* button = lists.simple->find(
            "simple_list_view/simple_list_content/simple_level_" + std::to_string(i));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->get_script<RigidBody2D>(), nullptr) << i;
        // The size is checked as well as the presence: a box put back with other measures would
        // move the stopping point the next time the list opens.
        EXPECT_EQ(button->get_script<BoxCollider2D>()->size, glm::vec2(150, 190)) << i;
    }
}

// A probe and one button with a box, a chosen gap apart; the pull measures once.
TEST(LevelSelectionPull, StopsBelowTwoTenthsOfAUnit) {
    for (const auto& [gap, stops] : std::initializer_list<std::pair<float, bool>>{
             {0.25f, false}, {0.2f, false}, {0.19f, true}, {0.0f, true}, {-10.0f, true}}) {
        Engine engine{{.fixed_step = true}};
        engine.active_scene().physics2d().set_gravity({0, 0});
        SceneNode* list = engine.create_node("list");
        // Hidden until the fields are set, because the script reads its panel, probe and buttons
        // once the list is switched on.
        list->set_active(false);
        SceneNode* canvas = engine.create_node("canvas");
        canvas->add_script<Canvas>();
        auto* content = canvas->create_child("content")->add_script<RectTransform>();
        SceneNode* button = content->node().create_child("level_1");
        button->add_script<RectTransform>()->anchored_position = {0, 0};
        button->add_script<BoxCollider2D>(glm::vec2(10, 10));
        SceneNode* probe = canvas->create_child("probe");
        probe->add_script<RectTransform>()->anchored_position = {10 + gap, 0};
        auto* probe_box = probe->add_script<BoxCollider2D>(glm::vec2(10, 10));
        auto* pull = list->add_script<levelSelection_Scroll>();
        pull->panel = content;
        pull->mid_coll = probe_box;
        // The empty first entry keeps index and level number equal, so key 1 picks the button at
        // index 1.
        pull->unlocked = {Ref<SceneNode>(), button};
        engine.prefs().set_int(keys::levels_unlocked, 1);
        list->set_active(true);
        engine.run_frame();
        EXPECT_EQ(!pull->start, stops) << gap;
    }
}

TEST_F(LevelLists_, WithGameTimeStoppedTheListStillMovesAFifthOfTheWay) {
    open_list(lists.simple, 1);
    auto* pull = lists.simple->get_script<levelSelection_Scroll>();
    auto* content = find("simple_list_content")->get_script<RectTransform>();
    content->anchored_position.x = -100;
    engine.set_time_scale(0.0f);
    // A step scaled by game time would be zero here. From -100 to -600 is -500, and a fifth of
    // that is -100, which gives -200.
    pull->LerpToBttn(-600);
    EXPECT_FLOAT_EQ(content->anchored_position.x, -200);
    engine.set_time_scale(1.0f);
}

TEST_F(LevelLists_, TheVerticalListCentresItsLevelOnceAndKeepsWithinItsEnds) {
    // 28 sends the glide to level 1, so it leaves the content in place and does not disturb the
    // positions set by hand below.
    prefs().set_int(keys::levels_promode_unlocked, 28);
    open_list(lists.pro, 3);
    auto* snap = lists.pro->get_script<ScrollRectSnap_vertical>();
    auto* content = find("pro_list_content")->get_script<RectTransform>();
    frames(25);                                    // the glide to level 1 has nothing to do
    // Level 3 is two rows of 84 down, so the content has to stand at y 168 to centre it.
    snap->unlocked_level_is(find("pro_level_3"));  // at anchored y -168
    // At 1 away from the target the centring takes a step but does not count as finished, so
    // first_time stays false.
    content->anchored_position.y = 167.0f;         // within 2 of 168: the centring runs
    frames(1);
    EXPECT_FALSE(snap->first_time);
    EXPECT_GT(content->anchored_position.y, 167.0f);
    // Now 68 away, the content gets one more step towards 168, and first_time turning true marks
    // the centring as used up.
    content->anchored_position.y = 100.0f;  // 2 or more away: one last step, then never again
    frames(1);
    EXPECT_TRUE(snap->first_time);
    const float after = content->anchored_position.y;
    EXPECT_GT(after, 100.0f);
    frames(5);
    // Exact equality over five frames shows that neither the centring nor the bounds touch a
    // position inside the list's range.
    EXPECT_FLOAT_EQ(content->anchored_position.y, after);
    // Above the last button's end it is pulled back.
    content->anchored_position.y = 26 * 84.0f + 300.0f;
    // The last button, level 27, ends the range at 26 * 84 = 2184, so 2484 is 300 too far and one
    // frame must bring it down.
    frames(1);
    EXPECT_LT(content->anchored_position.y, 26 * 84.0f + 300.0f);
}

TEST(LevelSelectionController, PagesWrapAtTheEnds) {
    Engine engine{{.fixed_step = true}};
    SceneNode* root = engine.create_node("paged");
    root->set_active(false);
    auto* paged = root->add_script<level_selection_controller>();
    // Entry 0 stays null so that panel n sits at index n.
    paged->level_panel.resize(28);
    for (int i = 1; i <= 27; ++i)
        paged->level_panel[i] = root->create_child("panel_" + std::to_string(i));
    // Gives the panel's number when exactly one is active, otherwise minus the number active: 0
    // for none, -2 for two. A stray second panel therefore cannot pass for a page.
    const auto shown = [&] {
        int count = 0, which = 0;
        for (int i = 1; i <= 27; ++i)
            if (paged->level_panel[i]->active_self()) ++count, which = i;
        return count == 1 ? which : -count;
    };
    engine.prefs().set_int(keys::levels_unlocked, 27);
    root->set_active(true);
    // The panels were created active, so seeing only 27 proves that switching the root on hid the
    // other 26.
    EXPECT_EQ(shown(), 27);
    paged->next_btn_pressed();
    EXPECT_EQ(shown(), 1);
    paged->prev_btn_pressed();
    EXPECT_EQ(shown(), 27);
    root->set_active(false);
    engine.prefs().set_int(keys::levels_unlocked, 28);  // finished: nothing shown, count kept
    root->set_active(true);
    EXPECT_EQ(shown(), 0);
    // The count left by the earlier pages survives, because 28 has no panel to move to.
    EXPECT_EQ(paged->count, 27);
}

TEST(MissionSelLocking, TheSecondGroupOpensAtTwentySeven) {
    // 26 and 27 sit on either side of the threshold; 80 shows that a key far past the levels keeps
    // the group open.
    for (const auto& [key, open] : std::initializer_list<std::pair<int, bool>>{
             {1, false}, {26, false}, {27, true}, {80, true}}) {
        Engine engine{{.fixed_step = true}};
        SceneNode* root = engine.create_node("groups");
        // The node lists below must be filled before the root is switched on, since the groups are
        // set at that moment and no frame is run.
        root->set_active(false);
        auto* groups = root->add_script<mission_sel_locking>();
        for (const char* name : {"open_0", "open_1"})
            groups->mission_unlocked.push_back(root->create_child(name));
        for (const char* name : {"locked_0", "locked_1"})
            groups->mission_locked.push_back(root->create_child(name));
        engine.prefs().set_int(keys::levels_unlocked, key);
        root->set_active(true);
        // The first group is open for each key, 1 included, and the second swaps its open and
        // locked nodes together, so one of the two is active at a time.
        EXPECT_TRUE(groups->mission_unlocked[0]->active_self()) << key;
        EXPECT_FALSE(groups->mission_locked[0]->active_self()) << key;
        EXPECT_EQ(groups->mission_unlocked[1]->active_self(), open) << key;
        EXPECT_EQ(groups->mission_locked[1]->active_self(), !open) << key;
    }
}

}  // namespace
}  // namespace vk
