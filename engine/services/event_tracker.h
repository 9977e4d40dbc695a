// EventTracker: the analytics service. The game sends named custom events, each with a few
// parameters, and never waits for or looks at the outcome; the service queues and delivers them.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace vk {

using EventParam = std::variant<int, float, std::string>;
using EventParams = std::map<std::string, EventParam>;

class EventTracker {
public:
    virtual ~EventTracker() = default;

    // False when the service refused the event (no name, queue full); the game ignores it.
    virtual bool send_event(const std::string& name, const EventParams& params) = 0;
};

}  // namespace vk
