// SetLanguage: a language button's setting for the localisation package — which language choosing
// the button applies.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/script.h"
#include "engine/services/localization.h"

namespace vk {

class SetLanguage : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("SetLanguage");
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    std::string language_code = "en";

    void apply() const { engine().services().localization->apply_language(language_code); }
};

}  // namespace vk
