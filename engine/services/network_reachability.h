// NetworkReachability: whether the device has a network at all. The ad and house-ad scripts skip
// their work when it has none.
#pragma once

namespace vk {

enum class Reachability {
    NotReachable,
    ViaCarrier,    // mobile data
    ViaLocalArea,  // Wi-Fi or cable
};

class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;

    virtual Reachability reachability() const = 0;
    bool reachable() const { return reachability() != Reachability::NotReachable; }
};

}  // namespace vk
