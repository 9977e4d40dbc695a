/*
 * Picks the caption's language key by whether a touch has been seen, on activation and then each
 * frame. The switch goes one way: once the touch key is shown, every_frame has nothing left to do.
 */
#include "race_ui/start_prompt.h"

#include "engine/scene_node.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "race_ui/langauge_changer_ui_text.h"
#include "state/language_changer_manager.h"

namespace vk {

const HandlerTable& start_prompt::handler_table() {
    static const HandlerTable table("start_prompt");
    return table;
}

void start_prompt::on_activate() {
    show(ui_input().touch_seen() ? kTouchKey : kDesktopKey);
}

void start_prompt::every_frame() {
    if (key_ != kTouchKey && ui_input().touch_seen()) show(kTouchKey);
}

void start_prompt::show(const char* key) {
    key_ = key;
    // The language switch looks the key up again when the caption next becomes active.
    if (auto* changer = node().get_script<Langauge_Changer_UI_Text>()) {
        // Setting the flag along with the key stops the changer from taking the caption's present
        // words as its key.
        changer->temp = key_;
        changer->save_orignal_word = true;
    }
    Text* text = node().get_script<Text>();
    if (!text) return;
    Language_Changer_Manager* manager = Language_Changer_Manager::Instance();
    text->text = manager ? manager->GetText(key_) : key_;
}

}  // namespace vk
