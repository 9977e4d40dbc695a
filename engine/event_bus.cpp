/*
 * Ends subscriptions and calls subscribers, checking the live per-type lists as it goes, so a
 * removal made by one listener already counts for those still to be called in the same delivery.
 */
#include "engine/event_bus.h"

#include <algorithm>

namespace vk {

void EventBus::unsubscribe(Token token) {
    for (auto& [type, list] : subscribers_)
        std::erase_if(list, [token](const Subscriber& s) { return s.token == token; });
}

void EventBus::unsubscribe_all(const Script* owner) {
    for (auto& [type, list] : subscribers_)
        std::erase_if(list, [owner](const Subscriber& s) { return s.owner_address == owner; });
}

void EventBus::deliver(std::type_index type, const void* event) {
    // Over a copy: a listener may subscribe, unsubscribe or post again while it is called.
    const std::vector<Subscriber> snapshot = subscribers_[type];
    for (const Subscriber& subscriber : snapshot) {
        if (!subscriber.owner) continue;
        const std::vector<Subscriber>& now = subscribers_[type];
        // Tokens are not reused, so finding this one in the live list proves that no earlier
        // listener in this delivery unsubscribed it.
        const bool still = std::any_of(now.begin(), now.end(), [&](const Subscriber& s) {
            return s.token == subscriber.token;
        });
        if (still) subscriber.call(event);
    }
    std::erase_if(subscribers_[type], [](const Subscriber& s) { return !s.owner; });
}

}  // namespace vk
