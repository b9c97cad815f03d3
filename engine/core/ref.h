#pragma once
// Weak references to engine objects. A destroyed object or component turns every Ref to it into null,
// so game code can hold references across frames and scene loads without dangling.
#include <memory>

namespace engine {

// Shared liveness flag; outlives its owner so references can still ask.
struct LifeFlag {
    bool alive = true;
};

// Base of everything a Ref can point at.
class Lifetime {
public:
    Lifetime() : life_(std::make_shared<LifeFlag>()) {}
    Lifetime(const Lifetime&) : life_(std::make_shared<LifeFlag>()) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() { life_->alive = false; }
    const std::shared_ptr<LifeFlag>& LifeHandle() const { return life_; }

private:
    std::shared_ptr<LifeFlag> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Reset(o.Get());
    }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }
    void Reset(T* p = nullptr) {
        ptr_ = p;
        life_ = p ? static_cast<const Lifetime*>(p)->LifeHandle() : nullptr;
    }
    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeFlag> life_;
};

}  // namespace engine
