// Localization: the language the UI is set to, as the language buttons apply it ("en", "ar", ...).
// The game's own text tables are the language manager's; this only remembers the applied language.
#pragma once

#include <string>
#include <string_view>

namespace vk {

class Localization {
public:
    void apply_language(std::string_view code) { language_ = code; }
    const std::string& language() const { return language_; }

private:
    std::string language_ = "en";
};

}  // namespace vk
