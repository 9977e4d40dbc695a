// Class-wide events: anyone may subscribe a callback and unsubscribe it again. Raising an event
// calls the subscribers in order over a copy, skipping those removed meanwhile and those whose
// owning script has been destroyed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ref.h"
#include "engine/script.h"

namespace vk {

// Subscribers sit in one vector in subscription order, each under a token from a counter that
// starts at 1. raise() walks a copy but checks the live list before each call, so a callback may
// subscribe, unsubscribe or clear while the event runs. One added during a raise is first called
// by the next.
template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Token = uint64_t;

    Token subscribe(Callback callback, Script* owner = nullptr) {
        const Token token = next_token_++;
        // The flag is kept apart from the reference because an empty reference alone could not
        // tell "never had an owner" from "owner destroyed".
        subscribers_.push_back({token, std::move(callback), Ref<Script>(owner), owner != nullptr});
        return token;
    }

    void unsubscribe(Token token) {
        std::erase_if(subscribers_, [token](const Subscriber& s) { return s.token == token; });
    }

    void unsubscribe_all(const Script* owner) {
        std::erase_if(subscribers_, [owner](const Subscriber& s) {
            return s.has_owner && s.owner.get() == owner;
        });
    }

    void raise(Args... args) {
        const std::vector<Subscriber> snapshot = subscribers_;
        for (const Subscriber& subscriber : snapshot) {
            if (!still_subscribed(subscriber.token)) continue;
            if (subscriber.has_owner && !subscriber.owner) continue;
            subscriber.callback(args...);
        }
        std::erase_if(subscribers_, [](const Subscriber& s) { return s.has_owner && !s.owner; });
    }

    // Entries whose owner was destroyed still count here until a raise purges them.
    size_t subscriber_count() const { return subscribers_.size(); }
    void clear() { subscribers_.clear(); }

private:
    struct Subscriber {
        Token token;
        Callback callback;
        Ref<Script> owner;
        bool has_owner;
    };

    bool still_subscribed(Token token) const {
        return std::any_of(subscribers_.begin(), subscribers_.end(),
                           [token](const Subscriber& s) { return s.token == token; });
    }

    Token next_token_ = 1;
    std::vector<Subscriber> subscribers_;
};

}  // namespace vk
