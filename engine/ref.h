// Weak references to engine objects.
//
// Scripts never own other nodes or scripts; they keep a Ref<T>, which tests as absent once its
// target has been destroyed (at the end of the frame in which destroy was asked for). So
// "a missing node is tested for and skipped" is one `if`.
#pragma once

#include <memory>

namespace vk {

// Shared between an object and every Ref to it; outlives the object.
struct Liveness {
    bool alive = true;
};

// Base of everything a Ref can point at.
class Object {
public:
    Object() : liveness_(std::make_shared<Liveness>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { liveness_->alive = false; }

    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

private:
    std::shared_ptr<Liveness> liveness_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), liveness_(target ? target->liveness() : nullptr) {}
    template <typename U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return liveness_ && liveness_->alive ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    void reset() {
        target_ = nullptr;
        liveness_.reset();
    }

private:
    T* target_ = nullptr;
    std::shared_ptr<Liveness> liveness_;
};

}  // namespace vk
