/*
 * Swaps a text's language key for the current language's words on each activation, holding the key
 * in temp.
 */
#include "race_ui/langauge_changer_ui_text.h"

#include "engine/scene_node.h"
#include "engine/ui/text.h"
#include "state/language_changer_manager.h"

namespace vk {

const HandlerTable& Langauge_Changer_UI_Text::handler_table() {
    static const HandlerTable table("Langauge_Changer_UI_Text");
    return table;
}

void Langauge_Changer_UI_Text::on_activate() {
    Text* text = node().get_script<Text>();
    if (!text) return;
    // The key is taken once only: after the first translation the text holds words, not a key.
    if (!save_orignal_word) {
        temp = text->text;
        save_orignal_word = true;
    }
    if (Language_Changer_Manager* manager = Language_Changer_Manager::Instance())
        text->text = manager->GetText(temp);
}

}  // namespace vk
