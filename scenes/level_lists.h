// The three level lists of the main menu (normal, ramp, pro): 27 slots each, an open button or a
// lock, the current level marked, each level's stars. They are built hidden; a mode choice shows
// one. Every open button sends "level_btn_pressed" with its own node to the menu; the menu binds
// each list's back button.
//
// The normal list is pulled to its current level by the centre probe (2D boxes on its buttons),
// the ramp list glides there in frames, and the pro list is a vertical column that glides and
// keeps within its ends.
#pragma once

namespace vk {

class Button;
class SceneNode;
class Script;
struct RaceContent;

struct LevelLists {
    SceneNode* simple = nullptr;  // simple_level_selection_panel, mode 1
    SceneNode* ramp = nullptr;    // ramp_level_selection_panel, mode 2
    SceneNode* pro = nullptr;     // pro_level_selection_panel, mode 3
    Button* back[4] = {};         // by mode: each list's back button, bound by the menu
    Button* first[4] = {};        // by mode: level 1's button, where the keyboard's focus starts
};

// A level whose file is missing from `content` shows locked. The main menu sets the 2D gravity to
// (0, 0) so the buttons' bodies stay where the layout puts them.
LevelLists build_level_lists(SceneNode* canvas, const RaceContent& content, Script* menu);

}  // namespace vk
