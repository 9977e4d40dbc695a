/*
 * Holds two lists indexed by the same language number, so a new language needs an entry at the
 * same place in both, and creates the manager that gets the file list.
 */
#include "scenes/language_manager.h"

#include "engine/scene.h"
#include "state/language_changer_manager.h"

namespace vk {

const std::vector<std::string>& language_file_names() {
    static const std::vector<std::string> files = {
        "",
        "languages/1_english.xml",
        "languages/2_spanish.xml",
        "languages/3_french.xml",
        "languages/4_german.xml",
        "languages/5_arabic.xml",
    };
    return files;
}

const std::vector<std::string>& language_codes() {
    static const std::vector<std::string> codes = {"", "en", "es", "fr", "de", "ar"};
    return codes;
}

void add_language_manager(Scene& scene) {
    // A live manager is kept as it is, so calling this for a later scene adds no second one.
    if (Language_Changer_Manager::Instance()) return;
    SceneNode* node = scene.create_node("Language_Changer_Manager");
    node->set_tag("language_manager");
    node->add_script<Language_Changer_Manager>()->languageFiles = language_file_names();
}

}  // namespace vk
