// ShareBridge: the system's share sheet, for the invitation text.
#pragma once

#include <string>

namespace vk {

struct ShareRequest {
    std::string title;    // the share sheet's heading
    std::string subject;  // for mail and similar targets
    std::string text;     // what is shared
};

class ShareBridge {
public:
    virtual ~ShareBridge() = default;

    // True when a share sheet opened; false where there is none (the desktop may say so).
    virtual bool share(const ShareRequest& request) = 0;
};

}  // namespace vk
