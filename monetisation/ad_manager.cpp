#include "monetisation/ad_manager.h"

namespace vk {

const HandlerTable& AdManager::handler_table() {
    static const HandlerTable table("AdManager");
    return table;
}

}  // namespace vk
