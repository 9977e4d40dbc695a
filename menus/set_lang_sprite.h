// SetLangSprite: a language button's two looks, chosen and not chosen. The scene reads them.
#pragma once

#include <string>

#include "engine/script.h"

namespace vk {

class SetLangSprite : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("SetLangSprite");
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    std::string selectBtnLang;    // sprite name
    std::string unselectBtnLang;  // sprite name
};

}  // namespace vk
