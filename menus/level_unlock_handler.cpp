/*
 * Supplies a handler table that has a name but no handlers.
 */
#include "menus/level_unlock_handler.h"

namespace vk {

const HandlerTable& LevelUnlockHandler::handler_table() {
    static const HandlerTable table("LevelUnlockHandler");
    return table;
}

}  // namespace vk
