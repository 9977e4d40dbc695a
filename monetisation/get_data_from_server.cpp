/*
 * Registers the script under its name, with no handlers listed.
 */
#include "monetisation/get_data_from_server.h"

namespace vk {

const HandlerTable& Get_Data_From_Server::handler_table() {
    static const HandlerTable table("Get_Data_From_Server");
    return table;
}

}  // namespace vk
