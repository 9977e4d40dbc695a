#include "state/language_changer_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services/text_shaper.h"
#include "engine/services/xml_reader.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {

const HandlerTable& Language_Changer_Manager::handler_table() {
    static const HandlerTable table("Language_Changer_Manager",
                                    {handler<&Language_Changer_Manager::language_has_been_changed>(
                                        "language_has_been_changed")});
    return table;
}

Language_Changer_Manager* Language_Changer_Manager::Instance() {
    // Texts asked for with no engine running (a tool, a test of the layout alone) stay keys.
    if (!Engine::current()) return nullptr;
    return run_state().language_manager.instance.get();
}

void Language_Changer_Manager::on_create() {
    RunState::LanguageManager& kept = run_state().language_manager;
    kept.instance = this;
    if (kept.objCreated) {
        destroy(&node());
    } else {
        engine().keep_across_scenes(&node());
        kept.objCreated = true;
        kept_ = true;
    }
    load_tables();
}

void Language_Changer_Manager::on_destroy() {
    // Only the end of the run takes the kept manager; a new run starts without one.
    if (kept_) run_state().language_manager.objCreated = false;
}

// Before the main menu writes the first choice the language is the first-start one, 1.
int Language_Changer_Manager::saved_language() const {
    return engine().prefs().get_int(keys::language_selected, 1);
}

void Language_Changer_Manager::load_tables() {
    Current_Language_Number = saved_language();
    lang_dictionary.clear();
    key_text_dictionary.clear();
    auto has_file = [this](int n) {
        return n >= 0 && static_cast<size_t>(n) < languageFiles.size() && !languageFiles[n].empty();
    };
    if (!has_file(Current_Language_Number) && has_file(1)) {
        // A stored number no file answers to (an old or edited progress file) would show raw keys
        // on every menu: the first language stands in, and is what the game remembers from now on.
        Log::warning("language " + std::to_string(Current_Language_Number) +
                     " has no language file; language 1 is shown instead");
        engine().prefs().set_int(keys::language_selected, 1);
        Current_Language_Number = 1;
    }
    const int number = Current_Language_Number;
    if (!has_file(number)) {
        Log::error("language " + std::to_string(number) + " has no language file");
        return;
    }
    XmlReader* reader = engine().services().xml;
    if (!reader) {
        Log::error("no XML reader: the language tables stay empty");
        return;
    }
    const std::string& file = languageFiles[number];
    const XmlDocument document = reader->read_file(file);
    if (!document.root) {
        Log::error("language file " + file + " refused: " + document.error);
        return;
    }
    std::vector<std::string> left_out;
    const std::string fault =
        add_language_file(*document.root, lang_dictionary, key_text_dictionary, &left_out);
    for (const std::string& entry : left_out)
        Log::warning("language file " + file + ": " + entry + "; its key is shown instead");
    if (!fault.empty()) Log::error("language file " + file + " refused: " + fault);
}

void Language_Changer_Manager::language_has_been_changed() {
    load_tables();
}

std::string Language_Changer_Manager::GetText(const std::string& key) {
    Current_Language_Number = saved_language();
    if (lang_dictionary.count(Current_Language_Number)) {
        if (auto found = key_text_dictionary.find(key); found != key_text_dictionary.end()) {
            if (Current_Language_Number != kRightToLeftLanguage) return found->second;
            TextShaper* shaper = engine().services().shaper;
            return shaper ? shaper->shape_right_to_left(found->second) : found->second;
        }
    }
    return engine().debug_build() ? kUndefined : key;
}

std::string localized_text(const std::string& key) {
    Language_Changer_Manager* manager = Language_Changer_Manager::Instance();
    return manager ? manager->GetText(key) : key;
}

}  // namespace vk
