// EventBus: engine messages with a struct payload. One part of the game posts a plain struct
// ("the car took off", "the coins changed"); whoever cares subscribes to that struct's type, so
// the teller never needs to know the listener.
//
// Delivery is immediate: post() calls every subscriber of that type before it returns, in the
// order they subscribed, so a listener has reacted by the time the poster's next line runs. A
// subscriber added during a post hears the next one; one removed during a post (or whose owner
// script has gone) is skipped. Subscribers on switched-off scripts and inactive nodes are called
// too, as messages reach them; a listener that should stay quiet there says so itself.
//
// Every subscription has an owner script and ends when that script is destroyed. Each Engine owns
// its own bus: two engines (two tests) never hear each other.
#pragma once

#include <cstdint>
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ref.h"
#include "engine/script.h"

namespace vk {

class EventBus {
public:
    using Token = uint64_t;

    template <typename E, typename Callback>
    Token subscribe(Script& owner, Callback callback) {
        const Token token = next_token_++;
        subscribers_[std::type_index(typeid(E))].push_back(
            {token, Ref<Script>(&owner), &owner, [call = std::move(callback)](const void* event) {
                 call(*static_cast<const E*>(event));
             }});
        return token;
    }

    template <typename E>
    void post(const E& event) {
        auto found = subscribers_.find(std::type_index(typeid(E)));
        if (found == subscribers_.end() || found->second.empty()) return;
        deliver(found->first, &event);
    }

    void unsubscribe(Token token);
    // Every subscription this script holds; the engine calls it as the script goes.
    void unsubscribe_all(const Script* owner);

    template <typename E>
    size_t subscriber_count() const {
        auto found = subscribers_.find(std::type_index(typeid(E)));
        return found == subscribers_.end() ? 0 : found->second.size();
    }

private:
    struct Subscriber {
        Token token;
        Ref<Script> owner;
        const Script* owner_address;  // to find it again once the owner is gone
        std::function<void(const void*)> call;
    };

    void deliver(std::type_index type, const void* event);

    Token next_token_ = 1;
    std::unordered_map<std::type_index, std::vector<Subscriber>> subscribers_;
};

}  // namespace vk
