/*
 * Builds three level lists, normal and ramp as rows and pro as a column, from one function and two
 * shapes. build_list lays out a panel with a scroll view, places a lock tile and a button for each
 * level, and fills in the saved stars and times. build_level_lists then adds the scripts that
 * bring the current level to the centre, which differ by mode. Mode and level numbers start at 1,
 * so slot 0 of several arrays is left empty. The panels are returned hidden, with their back
 * buttons still unbound.
 */
#include "scenes/level_lists.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/rigid_body_2d.h"
#include "engine/scene.h"
#include "engine/scene_node.h"
#include "engine/services/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "menus/level_list_rules.h"
#include "menus/level_selection_glide.h"
#include "menus/level_selection_locking.h"
#include "menus/level_selection_pull.h"
#include "menus/level_unlock_handler.h"
#include "menus/mission_sel_locking.h"
#include "menus/scroll_rect_snap_vertical.h"
#include "scenes/race_content.h"
#include "scenes/ui_build.h"
#include "state/level_records.h"
#include "state/race_time_text.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

constexpr int kLevels = mission_sel_locking::levels_in_mission;

constexpr Color kOpen{0.16f, 0.42f, 0.86f, 1.0f};
constexpr Color kCurrent{0.95f, 0.62f, 0.12f, 1.0f};
constexpr Color kLocked{0.20f, 0.22f, 0.30f, 1.0f};
constexpr Color kBackdrop{0.04f, 0.06f, 0.13f, 1.0f};
constexpr Color kStarDim{1.0f, 1.0f, 1.0f, 0.35f};

// One list's shape: horizontal rows of tall tiles or a vertical column of wide rows.
struct ListShape {
    bool vertical = false;
    glm::vec2 viewport;  // canvas units
    glm::vec2 slot;      // one button
    float spacing = 0;   // from one button's centre to the next
};

// Spacing runs from centre to centre, so the gap is what the slot leaves over: 180 - 150 = 30
// between tiles, 84 - 70 = 14 between rows.
constexpr ListShape kRow{false, {1000, 300}, {150, 190}, 180};
constexpr ListShape kColumn{true, {640, 420}, {600, 70}, 84};

const char* const kListNames[] = {"", "simple", "ramp", "pro"};
const char* const kListTitleKeys[] = {"", "normal_levels", "ramp_levels", "pro_levels"};

SceneNode* placed(SceneNode* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                  glm::vec2 position, glm::vec2 size) {
    SceneNode* node = parent->create_child(name);
    auto* rect = node->add_script<RectTransform>();
    // With both anchors at one point, size_delta is the full size, and anchored_position is the
    // offset from that point to the node's pivot.
    rect->anchor_min = rect->anchor_max = anchor;
    rect->pivot = pivot;
    rect->anchored_position = position;
    rect->size_delta = size;
    return node;
}

// A look of an open button: a coloured face with the number and the stars, passing the pointer
// on to the button below it.
// `best` is the level's best time ("" before its first win).
SceneNode* button_look(SceneNode* button, const std::string& name, const ListShape& shape,
                       Color colour, int stars, const std::string& best, Ref<Text>& number,
                       const std::string& hint_key) {
    // The number text starts empty and goes back through `number`, so that the level can be
    // written into it later. An empty hint_key or best leaves that text out altogether.
    SceneNode* look = ui_fill(button, name);
    auto* face = look->add_script<Image>();
    face->color = colour;
    face->raycast_target = false;
    const glm::vec2 size = shape.slot;
    // Three columns share the row: centres at -0.32, 0 and 0.32 of the width, each 0.3 wide. For
    // 600 that is 192 apart and 180 wide, a gap of 12.
    if (shape.vertical) {
        number = ui_text(look, name + "_number", anchor::centre, {-size.x * 0.32f, 0},
                         {size.x * 0.3f, size.y}, "", size.y * 0.55f);
        if (!hint_key.empty())
            ui_text(look, name + "_hint", anchor::centre, {0, 0}, {size.x * 0.3f, size.y},
                    TextKey{hint_key}, size.y * 0.36f);
        ui_text(look, name + "_stars", anchor::centre, {size.x * 0.32f, 0}, {size.x * 0.3f, size.y},
                star_marks(stars), size.y * 0.42f, TextAlign::MiddleCenter,
                stars > 0 ? palette::gold : kStarDim);
        // The hint is for the newest level, which has no time yet: the time takes its place.
        if (hint_key.empty() && !best.empty())
            ui_text(look, name + "_best", anchor::centre, {0, 0}, {size.x * 0.3f, size.y}, best,
                    size.y * 0.34f);
    } else {
        number = ui_text(look, name + "_number", anchor::centre, {0, size.y * 0.10f},
                         {size.x, size.y * 0.5f}, "", size.y * 0.36f);
        if (!hint_key.empty())
            ui_text(look, name + "_hint", anchor::centre, {0, size.y * 0.38f},
                    {size.x, size.y * 0.2f}, TextKey{hint_key}, size.y * 0.12f);
        ui_text(look, name + "_stars", anchor::centre, {0, -size.y * 0.2f},
                {size.x, size.y * 0.22f}, star_marks(stars), size.y * 0.17f,
                TextAlign::MiddleCenter, stars > 0 ? palette::gold : kStarDim);
        // In a tall tile the hint and the time have their own places, 0.38 of the height above and
        // below the centre, so both can show, unlike in a wide row.
        if (!best.empty())
            ui_text(look, name + "_best", anchor::centre, {0, -size.y * 0.38f},
                    {size.x, size.y * 0.16f}, best, size.y * 0.12f);
    }
    return look;
}

struct BuiltList {
    SceneNode* panel = nullptr;
    SceneNode* viewport = nullptr;
    RectTransform* content = nullptr;
    SceneNode* centre = nullptr;  // a marker at the viewport's centre
    std::vector<Ref<SceneNode>> buttons;
    std::vector<Ref<SceneNode>> locks;
    // Counted from 0: level i is in_order[i - 1], while buttons and locks hold it at [i].
    std::vector<Ref<Button>> in_order;
    Button* back = nullptr;
};

BuiltList build_list(SceneNode* canvas, int mode, const ListShape& shape,
                     const RaceContent& content, const PrefStore& prefs, Script* menu) {
    const std::string list = kListNames[mode];
    BuiltList built;
    built.panel = ui_fill(canvas, list + "_level_selection_panel");
    built.panel->add_script<Image>()->color = kBackdrop;  // opaque: the menu's title stays behind
    ui_text(built.panel, list + "_list_title", anchor::top, {0, -20}, {900, 60},
            TextKey{kListTitleKeys[mode]}, 44.0f, TextAlign::MiddleCenter, palette::gold);
    built.back = ui_button(built.panel, list + "_list_back", anchor::bottom_left, {30, 20},
                           {180, 60}, "back"_key, palette::quiet, nullptr, "");

    built.viewport =
        ui_node(built.panel, list + "_list_view", anchor::centre, {0, -10}, shape.viewport);
    auto* view_face = built.viewport->add_script<Image>();
    view_face->color = palette::panel;
    auto* scroll = built.viewport->add_script<ScrollRect>();
    scroll->horizontal = !shape.vertical;
    scroll->vertical = shape.vertical;

    // The content's pivot sits where the first button is, and lines up with the viewport's centre
    // at anchored position 0, so -p is the content position that centres a button at p.
    const float reach = shape.spacing * (kLevels - 1);
    const int axis = shape.vertical ? 1 : 0;
    glm::vec2 content_size = shape.viewport;
    // The content is one viewport plus the distance from the first button to the last, which lets
    // either end button reach the centre. With 10 levels in a row: 180 * 9 = 1620, and 1000 + 1620
    // = 2620 wide.
    content_size[axis] += reach;
    glm::vec2 pivot(0.5f);
    // Half a viewport in from the starting edge, as a share of the content. In that example 500 /
    // 2620 is about 0.19. A column starts at the top, where the pivot's y is 1, so its share is
    // taken off 1.
    pivot[axis] = shape.vertical ? 1.0f - shape.viewport.y * 0.5f / content_size.y
                                 : shape.viewport.x * 0.5f / content_size.x;
    SceneNode* content_node =
        placed(built.viewport, list + "_list_content", anchor::centre, pivot, {0, 0}, content_size);
    built.content = content_node->get_script<RectTransform>();
    scroll->content = content_node;
    built.centre = ui_node(built.viewport, list + "_list_centre", anchor::centre, {0, 0}, {2, 2});

    const auto& levels = content.levels[static_cast<size_t>(mode)];
    built.buttons.resize(kLevels + 1);
    built.locks.resize(kLevels + 1);
    auto* locking = built.panel->add_script<level_selection_locking>();
    locking->level_missing.assign(kLevels + 1, false);
    for (int i = 1; i <= kLevels; ++i) {
        // A level counts as missing when the list is too short to reach it or its entry is empty.
        // Its button is still built, so the layout doesn't change.
        locking->level_missing[i] =
            static_cast<size_t>(i) >= levels.size() || !levels[static_cast<size_t>(i)];
        glm::vec2 at(0.0f);
        // The second level of a row is at x 180, that of a column at y -84, because y grows
        // upwards.
        at[axis] = shape.vertical ? -shape.spacing * (i - 1) : shape.spacing * (i - 1);
        const std::string slot = list + "_level_" + std::to_string(i);

        // The content's pivot is used as the anchor, so `at` is measured from the pivot and level
        // 1 lies right on it. The lock and the button get the same rectangle, and the locking
        // script is given both lists below.
        SceneNode* lock = placed(content_node, list + "_lock_" + std::to_string(i), pivot,
                                 glm::vec2(0.5f), at, shape.slot);
        lock->add_script<Image>()->color = kLocked;
        Ref<Text> lock_number;
        if (shape.vertical) {
            lock_number = ui_text(lock, slot + "_lock_number", anchor::centre,
                                  {-shape.slot.x * 0.32f, 0}, {shape.slot.x * 0.3f, shape.slot.y},
                                  "", shape.slot.y * 0.5f, TextAlign::MiddleCenter, kStarDim);
            ui_text(lock, slot + "_lock_word", anchor::centre, {shape.slot.x * 0.1f, 0},
                    {shape.slot.x * 0.5f, shape.slot.y}, "locked"_key, shape.slot.y * 0.34f,
                    TextAlign::MiddleCenter, kStarDim);
        } else {
            lock_number = ui_text(lock, slot + "_lock_number", anchor::centre,
                                  {0, shape.slot.y * 0.12f}, {shape.slot.x, shape.slot.y * 0.5f},
                                  "", shape.slot.y * 0.32f, TextAlign::MiddleCenter, kStarDim);
            // Clear of the tile's edges: a long word (VERROUILLÉ) shrinks a little instead.
            ui_text(lock, slot + "_lock_word", anchor::centre, {0, -shape.slot.y * 0.28f},
                    {shape.slot.x - 16.0f, shape.slot.y * 0.2f}, "locked"_key, shape.slot.y * 0.13f,
                    TextAlign::MiddleCenter, kStarDim);
        }

        SceneNode* button_node = placed(content_node, slot, pivot, glm::vec2(0.5f), at, shape.slot);
        auto* hit = button_node->add_script<Image>();
        hit->color = {0, 0, 0, 0};  // the looks below draw the button; this takes the pointer
        auto* button = button_node->add_script<Button>();
        // The button's own node goes along as the argument, which is how one handler can tell the
        // levels apart.
        button->add_binding(menu, "level_btn_pressed", button_node);
        auto* handler = button_node->add_script<LevelUnlockHandler>();
        // Stars and time are read here once and written as plain text; a result saved later is not
        // picked up by these texts.
        const int level_stars = saved_stars(prefs, mode, i);
        const std::optional<double> best_time = saved_best_time(prefs, mode, i);
        const std::string best = best_time ? lap_time_text(*best_time) : "";
        handler->openLvl = button_look(button_node, slot + "_open", shape, kOpen, level_stars, best,
                                       handler->openNumText, "");
        handler->currentLvl = button_look(button_node, slot + "_current", shape, kCurrent,
                                          level_stars, best, handler->currentNumText, "play");
        handler->lockNumText = lock_number;

        built.buttons[static_cast<size_t>(i)] = button_node;
        built.locks[static_cast<size_t>(i)] = lock;
        built.in_order.push_back(button);
    }
    // Handed over after the loop, since an earlier copy would hold empty slots. Both lists share
    // the level index with level_missing.
    locking->unlocked_levels = built.buttons;
    locking->locked_levels = built.locks;
    locking->desired_scroll_rect = built.viewport;
    built.panel->set_active(false);
    return built;
}

void bind_drags(ScrollRect* scroll, Script* script) {
    scroll->on_begin_drag.push_back({script, "StartDrag", {}});
    // EndDrag is bound if the script's table lists it, so the helper also serves scripts that
    // handle just the start; StartDrag is taken for granted.
    if (script->handlers().find("EndDrag")) scroll->on_end_drag.push_back({script, "EndDrag", {}});
}

}  // namespace

LevelLists build_level_lists(SceneNode* canvas, const RaceContent& content, Script* menu) {
    PrefStore& prefs = canvas->scene().engine().prefs();
    BuiltList lists[4];
    for (int mode = 1; mode <= 3; ++mode)
        lists[mode] = build_list(canvas, mode, mode == 3 ? kColumn : kRow, content, prefs, menu);

    // Normal: the probe pulls the list until the current level's box meets it.
    {
        BuiltList& list = lists[1];
        // The probe hangs from the viewport, not the content, so it stays at the centre while the
        // buttons slide past. A 150-wide button box meets the 4-wide probe once their centres are
        // closer than 75 + 2 = 77.
        SceneNode* probe = ui_node(list.viewport, "mid_coll", anchor::centre, {0, 0}, {4, 40});
        auto* probe_box = probe->add_script<BoxCollider2D>(glm::vec2(4, 40));
        probe_box->is_trigger = true;  // it measures, it never pushes a button
        for (int i = 1; i <= kLevels; ++i) {
            SceneNode* button = list.buttons[static_cast<size_t>(i)].get();
            button->add_script<RigidBody2D>();
            button->add_script<BoxCollider2D>(kRow.slot)->is_trigger = true;
        }
        auto* pull = list.panel->add_script<levelSelection_Scroll>();
        pull->Scroll_Type = selectType::HORIZONTAL;
        pull->mid_coll = probe_box;
        pull->unlocked = list.buttons;
        pull->panel = list.content;
        pull->bttn = list.in_order;
        pull->center = list.centre->get_script<RectTransform>();
        pull->coll_size_x = kRow.slot.x;
        pull->coll_size_y = kRow.slot.y;
        bind_drags(list.viewport->get_script<ScrollRect>(), pull);
    }
    // Ramp and pro: a glide in frames to the current level; the pro column also keeps its ends.
    for (int mode = 2; mode <= 3; ++mode) {
        BuiltList& list = lists[mode];
        auto* glide = list.panel->add_script<LevelSelectionScroll>();
        glide->Scroll_Type = mode == 3 ? selectType::VERTICAL : selectType::HORIZONTAL;
        glide->Com1 = list.centre;
        glide->panel = &list.content->node();
        bind_drags(list.viewport->get_script<ScrollRect>(), glide);
    }
    {
        BuiltList& list = lists[3];
        // The pro panel carries this script besides the glide, and both are bound to the one
        // ScrollRect, so a drag is reported to both; the glide is bound first.
        auto* snap = list.panel->add_script<ScrollRectSnap_vertical>();
        snap->panel = list.content;
        snap->bttn = list.in_order;
        snap->center = list.centre->get_script<RectTransform>();
        bind_drags(list.viewport->get_script<ScrollRect>(), snap);
    }
    LevelLists built;
    // Maps a mode number to its output field; the null at 0 is not reached, as the loop starts at
    // 1.
    SceneNode** panels[] = {nullptr, &built.simple, &built.ramp, &built.pro};
    for (int mode = 1; mode <= 3; ++mode) {
        *panels[mode] = lists[mode].panel;
        built.back[mode] = lists[mode].back;
        // This is level 1's button. The lists array ends with this function, but what is kept are
        // pointers to scripts and nodes in the scene, not into the array.
        built.first[mode] = lists[mode].in_order.front().get();
    }
    return built;
}

}  // namespace vk
