// Language_Changer_Manager: the game's own text tables. It loads the table of the language saved in
// `language_selected` from that language's XML file and answers look-ups by key; texts of language
// 5 (Arabic) come back shaped right to left.
//
// One manager is kept for the whole run; a later copy still loads and answers for the frame it was
// created in, then goes, and the class-wide instance with it.
#pragma once

#include <string>
#include <vector>

#include "engine/script.h"
#include "state/language_table.h"

namespace vk {

class Language_Changer_Manager : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr int kRightToLeftLanguage = 5;          // Arabic
    static constexpr const char* kUndefined = "Undefined";  // a missing key in a debug build

    std::vector<std::string> languageFiles;  // XML file per language number, "" for none
    int Current_Language_Number = 0;         // of the last load or look-up
    LanguageNames lang_dictionary;           // the loaded language: one id -> name after a load
    LanguageTexts key_text_dictionary;       // the loaded texts by key

    // The manager that answers look-ups; none once the newest one has gone.
    static Language_Changer_Manager* Instance();

    void on_create() override;
    void on_destroy() override;

    std::string GetText(const std::string& key);
    // Loads the tables again for the language now saved (the language panel's controls).
    void language_has_been_changed();

private:
    bool kept_ = false;  // this is the run's manager, not a later copy

    int saved_language() const;
    void load_tables();
};

// The current language's text for `key`, or the key itself while no manager is live: for texts
// the game writes from code.
std::string localized_text(const std::string& key);

}  // namespace vk
