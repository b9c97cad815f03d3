#pragma once
// A move-only token for one handler in an event list. Resetting or destroying it removes the handler.
// It holds only a weak link to the list, so it may outlive the event (a level manager destroyed with
// its scene, a class-wide event torn down at exit) and then does nothing.
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
// What a token needs from an event list: removal of its handler by id.
class SubscriptionList {
public:
    virtual ~SubscriptionList() = default;
    virtual void Unsubscribe(std::uint64_t id) = 0;
};
}  // namespace detail

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SubscriptionList> list, std::uint64_t id)
        : list_(std::move(list)), id_(id) {}
    Subscription(Subscription&& other) noexcept
        : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler (if its event still exists); the token is empty afterwards.
    void Reset() {
        if (id_ != 0)
            if (auto list = list_.lock()) list->Unsubscribe(id_);
        list_.reset();
        id_ = 0;
    }
    // True from Subscribe until Reset, even if the event itself has gone meanwhile.
    explicit operator bool() const { return id_ != 0; }

private:
    std::weak_ptr<detail::SubscriptionList> list_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
