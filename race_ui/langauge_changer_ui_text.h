// Langauge_Changer_UI_Text: on a UI text whose first content is a language key. Each time the text
// becomes active it shows the current language's text for that key.
#pragma once

#include <string>

#include "engine/script.h"

namespace vk {

class Langauge_Changer_UI_Text : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::string temp;                // the key: the text's content the first time it was active
    bool save_orignal_word = false;  // temp has been taken

    void on_activate() override;
};

}  // namespace vk
