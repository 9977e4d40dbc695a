// Get_Data_From_Server: on the ad host, the promotion client. What it learns for the rest of the
// game goes into the run state: the publisher account's name, which prefixes the race's analytics
// events.
#pragma once

#include <string>

#include "engine/script.h"

namespace vk {

class Get_Data_From_Server : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // The publisher account, as the promotion settings give it.
    void set_account_name(std::string account);
};

}  // namespace vk
