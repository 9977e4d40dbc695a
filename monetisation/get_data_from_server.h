// Get_Data_From_Server: on the ad host, the promotion client. The race reads only the publisher
// account's name from it, which prefixes the analytics events.
#pragma once

#include <string>

#include "engine/script.h"

namespace vk {

class Get_Data_From_Server : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::string account_name_is;  // the publisher account, as the promotion settings give it
};

}  // namespace vk
