/*
 * Moves the account name it is handed into the run state, replacing the one held there before.
 */
#include "monetisation/get_data_from_server.h"

#include "state/run_state.h"

namespace vk {

const HandlerTable& Get_Data_From_Server::handler_table() {
    static const HandlerTable table("Get_Data_From_Server");
    return table;
}

void Get_Data_From_Server::set_account_name(std::string account) {
    run_state().account_name_is = std::move(account);
}

}  // namespace vk
